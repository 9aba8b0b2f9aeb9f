#pragma once

#include <QString>
#include <QStringList>

#include <iterator>

namespace inklift {

// A language Inklift reads, as the "Recognition languages" setting stores it, with the name a
// reader of the language knows it by.
struct ReadableLanguage {
    const char *tag;
    const char *nativeName;
};

// In the order of the image extraction settings.
inline constexpr ReadableLanguage kReadableLanguages[] = {
    {"en-US", "English"},   {"fr-FR", "Français"},        {"it-IT", "Italiano"}, {"de-DE", "Deutsch"},
    {"es-ES", "Español"},   {"pt-BR", "Português"},       {"zh-Hans", "简体中文"}, {"zh-Hant", "繁體中文"},
    {"ko-KR", "한국어"},     {"ja-JP", "日本語"},           {"ru-RU", "Русский"},  {"uk-UA", "Українська"},
    {"th-TH", "ไทย"},       {"vi-VT", "Tiếng Việt"},      {"ar-SA", "العربية"},
};
static_assert(std::size(kReadableLanguages) == 15, "Inklift reads exactly 15 languages");

inline constexpr const char *kEnglishTag = "en-US";

// The tag of the recognition language a locale name stands for ("de_AT.UTF-8" -> "de-DE",
// "zh_HK" -> "zh-Hant", "zh" -> "zh-Hans"); empty for a language Inklift does not read.
QString recognitionLanguageOfLocale(const QString &locale);

// The setting's stored form, a comma-separated list of tags; unknown tags are left out, and a
// list of none reads as empty, which stands for "Automatic".
QStringList parseRecognitionLanguages(const QString &stored);
QString formatRecognitionLanguages(const QStringList &tags);

// The languages a capture or an extraction expects, as tags, most wanted first: the chosen ones,
// or with none chosen ("Automatic") the desktop's languages (see desktopLanguages) that Inklift
// reads, then English.
QStringList expectedRecognitionLanguages(const QStringList &chosen, const QStringList &desktopLocales);

}  // namespace inklift
