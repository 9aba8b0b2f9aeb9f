#pragma once

#include <QString>

#include <optional>

namespace inklift {

// Per-user persistent preferences. Values are kept as text; the reader decides how to parse them.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    // The stored text, or none when the key is absent (or its value is not plain text).
    virtual std::optional<QString> read(const QString &key) const = 0;
    // Stores the value; it is on disk before this returns, unless the store cannot be written:
    // then the value is kept for this run (and saved with a later write that succeeds) and the
    // reason is returned ("No space left on device").
    virtual std::optional<QString> write(const QString &key, const QString &value) = 0;
};

}  // namespace inklift
