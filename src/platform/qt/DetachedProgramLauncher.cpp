#include "platform/qt/DetachedProgramLauncher.h"

#include <QProcess>

namespace inklift {

bool DetachedProgramLauncher::startDetached(const QString &program, const QStringList &arguments) {
    return QProcess::startDetached(program, arguments);
}

}  // namespace inklift
