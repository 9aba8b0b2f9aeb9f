#pragma once

#include "platform/Dictionary.h"

#include <QSet>
#include <QString>

#include <mutex>

namespace inklift {

// The system's word list (/usr/share/dict/words, Debian's wordlist alternative), read once at its
// first use; without one no word is known, so hyphens stay where they were.
class SystemWordList final : public Dictionary {
public:
    explicit SystemWordList(QString path = QStringLiteral("/usr/share/dict/words"));
    bool hasWord(const QString &word) const override;

private:
    QString m_path;
    mutable std::once_flag m_loaded;
    mutable QSet<QString> m_words;
};

}  // namespace inklift
