/*
 * Reads a whole regular file into memory under a size cap, and returns either the content or an
 * error text. The file is opened once, and its type, identity and bytes all come from that
 * descriptor, so they describe the same file even if the path changes meanwhile.
 */
#include "platform/posix/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace inklift {
namespace {

QString systemError(int error) { return QString::fromStdString(std::generic_category().message(error)); }

QString tooLarge(qint64 maxBytes) { return QStringLiteral("The file is larger than %1 bytes.").arg(maxBytes); }

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    // Closes the file on every return path of the reader; a failed open leaves -1, which is
    // skipped.
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

std::variant<RegularFileContent, QString> readRegularFileContent(const QString &path, qint64 maxBytes) {
    // Without O_NONBLOCK, opening a named pipe waits until someone writes to it.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return systemError(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return systemError(errno);
    // Opening a directory for reading succeeds, so it is refused here with the system's own
    // wording.
    if (S_ISDIR(status.st_mode))
        return systemError(EISDIR);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("Not a regular file");
    if (status.st_size > maxBytes)
        return tooLarge(maxBytes);

    // The size is checked again while reading: the file may grow, or (in /proc) claim to be empty.
    RegularFileContent content{{}, {quint64(status.st_dev), quint64(status.st_ino)}};
    QByteArray &bytes = content.bytes;
    bytes.reserve(qsizetype(status.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return systemError(errno);
        if (count == 0)
            return content;
        // Checked before appending, so the content never exceeds the cap. With a cap of 100000, a
        // first chunk of 65536 passes and a second may hold at most 34464.
        if (bytes.size() + count > maxBytes)
            return tooLarge(maxBytes);
        bytes.append(chunk, count);
    }
}

std::variant<QByteArray, QString> readRegularFile(const QString &path, qint64 maxBytes) {
    auto read = readRegularFileContent(path, maxBytes);
    if (auto *content = std::get_if<RegularFileContent>(&read))
        return std::move(content->bytes);
    return std::get<QString>(std::move(read));
}

}  // namespace inklift
