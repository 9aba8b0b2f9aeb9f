#pragma once

#include <QString>

namespace inklift {

// The words of a language, to tell a hyphenated word at a line's end from a compound.
class Dictionary {
public:
    virtual ~Dictionary() = default;
    // Whether the word (letters only) is known, in any case. Any thread.
    virtual bool hasWord(const QString &word) const = 0;
};

}  // namespace inklift
