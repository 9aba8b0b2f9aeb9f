/*
 * Declares the ProgramLauncher that starts independent processes and tells whether a program can
 * be found.
 */
#pragma once

#include "platform/ProgramLauncher.h"

namespace inklift {

class DetachedProgramLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool isInstalled(const QString &program) const override;
};

}  // namespace inklift
