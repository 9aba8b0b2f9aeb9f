#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The keys of the settings file and the typed reads of their text values. A value that does not
// parse as the expected type reads as absent, so the caller falls back to its default.
namespace inklift::settings {

inline const QString kPlaySoundEffects = QStringLiteral("playSoundEffects");
inline const QString kSuccessSound = QStringLiteral("successSound");
inline const QString kAutoCopyToClipboard = QStringLiteral("autoCopyToClipboard");
inline const QString kHistoryLimit = QStringLiteral("historyLimit");
inline const QString kCaptureShortcutKey = QStringLiteral("captureShortcutKey");
inline const QString kCaptureShortcutModifiers = QStringLiteral("captureShortcutModifiers");
inline const QString kShowCaptureNotification = QStringLiteral("showCaptureNotification");
// Comma-separated language tags ("de-DE,en-US"); absent or empty: "Automatic".
inline const QString kRecognitionLanguages = QStringLiteral("recognitionLanguages");
inline const QString kReadCodes = QStringLiteral("readCodes");
inline const QString kLineBreaks = QStringLiteral("lineBreaks");
inline const QString kLastUpdateCheck = QStringLiteral("lastUpdateCheck");

inline const bool kDefaultPlaySoundEffects = true;
inline const QString kDefaultSuccessSound = QStringLiteral("Hero");
inline const bool kDefaultAutoCopyToClipboard = true;
inline const std::int64_t kDefaultHistoryLimit = 50;
// Takes effect only where the desktop has a notification service.
inline const bool kDefaultShowCaptureNotification = true;
inline const bool kDefaultReadCodes = true;
// The stored values of "Line breaks".
inline const QString kLineBreaksAsOnScreen = QStringLiteral("asOnScreen");
inline const QString kLineBreaksJoinParagraphLines = QStringLiteral("joinParagraphLines");

std::optional<bool> parseBool(const std::optional<QString> &text);
std::optional<std::int64_t> parseInt64(const std::optional<QString> &text);
QString formatBool(bool value);

}  // namespace inklift::settings
