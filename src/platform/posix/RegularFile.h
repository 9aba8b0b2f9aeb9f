#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace inklift {

// The whole content of the file at `path`, or why it cannot be had: the system's description of
// the error ("No such file or directory", "Too many levels of symbolic links", ...), "Is a
// directory", "Not a regular file" for a pipe, socket or device (which is never waited on), or
// "The file is larger than N bytes." when it holds more than `maxBytes` (found before reading).
std::variant<QByteArray, QString> readRegularFile(const QString &path, qint64 maxBytes);

}  // namespace inklift
