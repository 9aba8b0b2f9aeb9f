/*
 * Converts setting values between text and types; absent and unreadable text both give an empty
 * optional.
 */
#include "settings/SettingsKeys.h"

namespace inklift::settings {

std::optional<bool> parseBool(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    // The match is exact: "True" or " true" reads as absent.
    if (*text == QLatin1String("true"))
        return true;
    if (*text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<std::int64_t> parseInt64(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text->trimmed().toLongLong(&ok, 10);
    // Fails for "50x", empty text and numbers beyond 64 bits, while " 50 " gives 50.
    if (!ok)
        return std::nullopt;
    return value;
}

QString formatBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace inklift::settings
