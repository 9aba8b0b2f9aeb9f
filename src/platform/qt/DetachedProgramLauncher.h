#pragma once

#include "platform/ProgramLauncher.h"

namespace inklift {

class DetachedProgramLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

}  // namespace inklift
