#pragma once

#include "platform/posix/RegularFile.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace inklift {

// The folders a desktop portal saves its screenshots in, with the files each held at one moment
// (taken just before a screenshot request). A file that is not among them when the portal answers
// is new, whatever times its file system gives it: some keep no creation time, and some stamp a
// file written during the request with a second before it.
class ScreenshotFolders {
public:
    // The user's pictures folder and its Screenshots folder (GNOME, KDE), the home folder (GNOME
    // without a pictures folder) and the temporary folders (wlroots desktops).
    static QStringList standardPaths();
    // What the folders hold now. A folder that does not exist or cannot be read holds nothing.
    static ScreenshotFolders list(const QStringList &paths);

    // Whether the folder is one of them, and whether it held a file of that name and identity.
    bool contains(const FileIdentity &folder) const;
    bool held(const FileIdentity &folder, const QByteArray &name, const FileIdentity &file) const;

private:
    struct Folder {
        FileIdentity identity;
        std::set<std::pair<QByteArray, quint64>> files;  // name and inode
    };
    std::vector<Folder> m_folders;
};

// The portal's screenshot file read (a regular file of at most 256 MiB, never waited on: a named
// pipe fails at once) and decoded (raster formats only), or why it cannot be. The file is removed
// only when it is the portal's own new screenshot: a regular file, not a symbolic link, in one of
// the folders, not held by them before the request, still holding the bytes the image was decoded
// from. Any other file is kept, and the log says why. Blocking; called off the main thread.
std::variant<QImage, QString> takePortalScreenshot(const QString &file, const ScreenshotFolders &before);

}  // namespace inklift
