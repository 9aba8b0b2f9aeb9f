#pragma once

#include <QString>

#include <optional>

namespace inklift {

// The desktop's entry that starts the program when the user logs in.
class AutostartEntry {
public:
    virtual ~AutostartEntry() = default;
    // Whether the desktop starts the program from the entry at login: it is there, and does not
    // say that it is turned off.
    virtual bool isEnabled() const = 0;
    // Writes the entry (or replaces it); the reason when it could not be written, or must not be
    // because the program's path cannot be named in it.
    virtual std::optional<QString> write() = 0;
    // Removes the entry if there is one; the reason when it could not be removed.
    virtual std::optional<QString> remove() = 0;
};

}  // namespace inklift
