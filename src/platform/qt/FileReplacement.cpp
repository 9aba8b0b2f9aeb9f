#include "platform/qt/FileReplacement.h"

#include <QSaveFile>

namespace inklift {

// Unbuffered, a write that does not fit fails at once: buffered, the write error of a full disk
// would only come when the file is closed, and the file cut short would still be renamed into place.
std::optional<QString> replaceFile(const QString &path, const QByteArray &content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(content) != content.size())
        return file.errorString();  // the new file goes with `file`
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

}  // namespace inklift
