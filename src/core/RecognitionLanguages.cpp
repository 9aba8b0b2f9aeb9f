/*
 * Maps locale names and the stored setting to tags of kReadableLanguages. Formatting runs through
 * parsing, so both drop unknown and repeated tags and keep the given order. The expected list is
 * either the chosen tags untouched or one built from the locales, where appendOnce discards the
 * empty result of an unread language.
 */
#include "core/RecognitionLanguages.h"

#include <algorithm>

namespace inklift {

namespace {

bool isKnownTag(const QString &tag) {
    return std::any_of(std::begin(kReadableLanguages), std::end(kReadableLanguages),
                       [&](const ReadableLanguage &language) { return tag == QLatin1String(language.tag); });
}

void appendOnce(QStringList &list, const QString &item) {
    if (!item.isEmpty() && !list.contains(item))
        list.append(item);
}

}  // namespace

QString recognitionLanguageOfLocale(const QString &locale) {
    const QString name = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QString language = name.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    // The + 1 skips the separator: "zh_HK.UTF-8" is first cut to "zh_HK", and mid(3) gives "HK".
    // Without a region, mid starts past the end and gives empty text.
    const QString region = name.mid(language.size() + 1).toUpper();
    if (language == QLatin1String("zh")) {
        const bool traditional = region == QLatin1String("TW") || region == QLatin1String("HK") ||
                                 region == QLatin1String("MO") || region == QLatin1String("HANT");
        return QLatin1String(traditional ? "zh-Hant" : "zh-Hans");
    }
    for (const ReadableLanguage &known : kReadableLanguages) {
        // The hyphen makes the whole language part match: "C" becomes "c-" and an empty locale
        // "-", and no tag starts with either.
        if (QLatin1String(known.tag).startsWith(language + QLatin1Char('-')))
            return QLatin1String(known.tag);
    }
    return {};
}

QStringList parseRecognitionLanguages(const QString &stored) {
    QStringList tags;
    for (const QString &tag : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (isKnownTag(tag.trimmed()))
            appendOnce(tags, tag.trimmed());
    }
    return tags;
}

QString formatRecognitionLanguages(const QStringList &tags) {
    return parseRecognitionLanguages(tags.join(QLatin1Char(','))).join(QLatin1Char(','));
}

QStringList expectedRecognitionLanguages(const QStringList &chosen, const QStringList &desktopLocales) {
    if (!chosen.isEmpty())
        return chosen;
    QStringList expected;
    for (const QString &locale : desktopLocales)
        appendOnce(expected, recognitionLanguageOfLocale(locale));
    // {"de_AT", "en_GB"} already holds en-US here, so it gives de-DE, en-US.
    appendOnce(expected, QLatin1String(kEnglishTag));
    return expected;
}

}  // namespace inklift
