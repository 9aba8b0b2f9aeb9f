/*
 * Reads and decodes the portal's screenshot, then deletes the file if a chain of checks shows it
 * to be new and unchanged. `ScreenshotFolders::list` records folder contents before the request,
 * and `takePortalScreenshot` compares the answered file with that record afterwards. Files and
 * folders are matched by device and inode, so different spellings of a path do not matter. A
 * failed check or removal only leaves the file in place with a log line; the decoded image is
 * still returned.
 */
#include "platform/portal/PortalScreenshotFile.h"

#include "core/Log.h"
#include "platform/qt/RasterImageFormats.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

namespace inklift {
namespace {

// A screenshot of several 8K screens fits.
constexpr qint64 kMaxScreenshotBytes = 256 * 1024 * 1024;

// An inode number is unique only within its device, so both are needed.
FileIdentity identityOf(const struct stat &status) { return {quint64(status.st_dev), quint64(status.st_ino)}; }

QString systemError(int error) { return QString::fromStdString(std::generic_category().message(error)); }

// The file names in the folder with their inodes; nothing when it cannot be read.
std::optional<std::pair<FileIdentity, std::set<std::pair<QByteArray, quint64>>>> folderFiles(const QString &path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    // A successful `fdopendir` takes over the descriptor, and `closedir` then closes it; only the
    // failure path closes it directly. The identity comes from the same descriptor, so it belongs
    // to the very folder that is listed.
    DIR *folder = ::fstat(descriptor, &status) == 0 ? ::fdopendir(descriptor) : nullptr;
    if (!folder) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::set<std::pair<QByteArray, quint64>> files;
    while (const dirent *entry = ::readdir(folder)) {
        // An entry that vanishes between `readdir` and `fstatat` is left out. A symbolic link is
        // recorded with its own inode, not its target's.
        struct stat file {};
        // The inode as stat gives it: readdir's may differ on layered file systems.
        if (::fstatat(descriptor, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0)
            files.emplace(QByteArray(entry->d_name), quint64(file.st_ino));
    }
    ::closedir(folder);
    return std::pair{identityOf(status), std::move(files)};
}

std::optional<QImage> decodedScreenshot(const QByteArray &bytes, QString &error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The bytes decide the format, not a file name, and the format is checked before `read` so
    // that a non-raster one is refused undecoded.
    reader.setDecideFormatFromContent(true);
    if (!isRasterImageFormat(reader.format())) {
        error = QStringLiteral("not a raster image");
        return std::nullopt;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        error = reader.errorString();
        return std::nullopt;
    }
    return image;
}

// Why the file is not the portal's own new screenshot, or nothing when it is.
std::optional<QString> whyNotTheNewScreenshot(const QString &file, const RegularFileContent &read,
                                              const ScreenshotFolders &before) {
    const QFileInfo info(file);
    // `stat` follows links, so a folder reached through a linked path still matches its recorded
    // identity.
    struct stat folder {};
    if (::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0 ||
        !before.contains(identityOf(folder)))
        return QStringLiteral("it is not in a folder the desktop portal saves screenshots in");
    struct stat status {};
    // `lstat` looks at the name itself, which is what `unlink` would remove.
    if (::lstat(QFile::encodeName(file).constData(), &status) != 0)
        return systemError(errno);
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("it is a symbolic link");
    // The name may have come to stand for another file since the read.
    if (!S_ISREG(status.st_mode) || identityOf(status) != read.identity)
        return QStringLiteral("it is not the file that was read");
    // Name and inode must both match. If `shot.png` had inode 12 before the request and has inode
    // 40 now, it was replaced and counts as new.
    if (before.held(identityOf(folder), QFile::encodeName(info.fileName()), read.identity))
        return QStringLiteral("it was there before the screenshot request");
    // Reading again catches a file rewritten in place, which keeps its inode. A failed second read
    // counts as a change too.
    const auto again = readRegularFileContent(file, kMaxScreenshotBytes);
    const auto *content = std::get_if<RegularFileContent>(&again);
    if (!content || content->identity != read.identity || content->bytes != read.bytes)
        return QStringLiteral("it changed after it was read");
    return std::nullopt;
}

void keep(const QString &file, const QString &why) {
    logLine("The desktop portal's screenshot file ", file, " is kept: ", why);
}

}  // namespace

QStringList ScreenshotFolders::standardPaths() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return {pictures, pictures + QStringLiteral("/Screenshots"),
            QStandardPaths::writableLocation(QStandardPaths::HomeLocation), QDir::tempPath(), QStringLiteral("/tmp")};
}

ScreenshotFolders ScreenshotFolders::list(const QStringList &paths) {
    ScreenshotFolders folders;
    for (const QString &path : paths) {
        auto listed = folderFiles(path);
        // Two paths may lead to one folder, as when the temporary path is `/tmp`; the first
        // listing is kept.
        if (listed && !folders.contains(listed->first))
            folders.m_folders.push_back({listed->first, std::move(listed->second)});
    }
    return folders;
}

bool ScreenshotFolders::contains(const FileIdentity &folder) const {
    return std::any_of(m_folders.begin(), m_folders.end(), [&folder](const Folder &f) { return f.identity == folder; });
}

bool ScreenshotFolders::held(const FileIdentity &folder, const QByteArray &name, const FileIdentity &file) const {
    const auto found =
        std::find_if(m_folders.begin(), m_folders.end(), [&folder](const Folder &f) { return f.identity == folder; });
    return found != m_folders.end() && found->files.count({name, file.inode}) > 0;
}

std::variant<QImage, QString> takePortalScreenshot(const QString &file, const ScreenshotFolders &before) {
    // One read supplies both the decoder and the later comparison, so the image does not depend on
    // what happens to the file afterwards.
    auto read = readRegularFileContent(file, kMaxScreenshotBytes);
    if (const auto *failure = std::get_if<QString>(&read))
        return *failure;
    const RegularFileContent &content = std::get<RegularFileContent>(read);
    QString decodeError;
    const std::optional<QImage> image = decodedScreenshot(content.bytes, decodeError);
    if (!image) {
        keep(file, QStringLiteral("it holds no image"));
        return decodeError;
    }
    // The checks come directly before the removal, and after decoding, so a file that holds no
    // image is never deleted.
    if (const auto why = whyNotTheNewScreenshot(file, content, before))
        keep(file, *why);
    else if (::unlink(QFile::encodeName(file).constData()) != 0)
        keep(file, QStringLiteral("it could not be removed: ") + systemError(errno));
    return *image;
}

}  // namespace inklift
