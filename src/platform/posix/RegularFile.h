#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace inklift {

// The file a name led to: its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The content of a regular file and the file it was read from.
struct RegularFileContent {
    QByteArray bytes;
    FileIdentity identity;
};

// The whole content of the file at `path`, or why it cannot be had: the system's description of
// the error ("No such file or directory", "Too many levels of symbolic links", ...), "Is a
// directory", "Not a regular file" for a pipe, socket or device (which is never waited on), or
// "The file is larger than N bytes." when it holds more than `maxBytes` (found before reading).
std::variant<QByteArray, QString> readRegularFile(const QString &path, qint64 maxBytes);
// The same, with the identity of the file read.
std::variant<RegularFileContent, QString> readRegularFileContent(const QString &path, qint64 maxBytes);

}  // namespace inklift
