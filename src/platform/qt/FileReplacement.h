#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace inklift {

// Replaces the file at `path` by `content` in one step: a new file is written next to it and
// renamed over it only once all of it is on disk, so a failure (a folder that cannot be written,
// a full disk) leaves the old file as it was. The reason when it fails.
std::optional<QString> replaceFile(const QString &path, const QByteArray &content);

}  // namespace inklift
