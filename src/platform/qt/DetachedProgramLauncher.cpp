/*
 * Starts programs that outlive this process and looks up executables, both through Qt.
 */
#include "platform/qt/DetachedProgramLauncher.h"

#include <QProcess>
#include <QStandardPaths>

namespace inklift {

bool DetachedProgramLauncher::startDetached(const QString &program, const QStringList &arguments) {
    return QProcess::startDetached(program, arguments);
}

bool DetachedProgramLauncher::isInstalled(const QString &program) const {
    // findExecutable searches PATH for a bare name and returns an empty string when nothing
    // executable is found.
    return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace inklift
