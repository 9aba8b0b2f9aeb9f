/*
 * Looks words up in a set that the first lookup fills, lower-casing both list lines and queries so
 * "Paris" matches "paris".
 */
#include "platform/posix/SystemWordList.h"

#include "platform/posix/RegularFile.h"

namespace inklift {
namespace {

// Debian's largest lists hold about 650 000 words, some 7 MB.
constexpr qint64 kMaxWordListBytes = 16 * 1024 * 1024;

}  // namespace

SystemWordList::SystemWordList(QString path) : m_path(std::move(path)) {}

bool SystemWordList::hasWord(const QString &word) const {
    // A failed read also completes the call, so the set stays empty and the file is not tried
    // again.
    std::call_once(m_loaded, [this] {
        const auto content = readRegularFile(m_path, kMaxWordListBytes);
        if (const auto *bytes = std::get_if<QByteArray>(&content)) {
            for (const QString &line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                m_words.insert(line.trimmed().toLower());
        }
    });
    // A line of only spaces is trimmed to an empty entry, so the empty word is ruled out first.
    return !word.isEmpty() && m_words.contains(word.toLower());
}

}  // namespace inklift
