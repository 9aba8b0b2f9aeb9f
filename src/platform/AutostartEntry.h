#pragma once

#include <QString>

#include <optional>

namespace inklift {

// The desktop's entry that starts the program when the user logs in.
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;
    virtual bool exists() const = 0;
    // Writes the entry (or replaces it); the reason when it could not be written.
    virtual std::optional<QString> write() = 0;
    // Removes the entry if there is one; the reason when it could not be removed.
    virtual std::optional<QString> remove() = 0;
};

}  // namespace inklift
