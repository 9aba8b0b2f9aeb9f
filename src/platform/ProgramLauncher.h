#pragma once

#include <QString>
#include <QStringList>

namespace inklift {

// Starts a program of the desktop (for example its settings application) without waiting for it.
// The program and its arguments are passed as they are: no shell ever sees them.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // False when the program could not be started (for example, it is not installed).
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Whether the program is an executable on the search path.
    virtual bool isInstalled(const QString &program) const = 0;
};

}  // namespace inklift
