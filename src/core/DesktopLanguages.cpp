/*
 * Works out the preferred languages from the locale variables. The messages locale is settled
 * first, because it decides whether LANGUAGE counts at all; both are then merged into one cleaned
 * list without duplicates.
 */
#include "core/DesktopLanguages.h"

#include <QtGlobal>

namespace inklift {
namespace {

QString withoutEncodingAndModifier(const QString &locale) {
    return locale.trimmed().section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
}

bool namesNoLanguage(const QString &locale) {
    const QString name = withoutEncodingAndModifier(locale);
    return name == QLatin1String("C") || name == QLatin1String("POSIX");
}

}  // namespace

QStringList desktopLanguages(const std::function<QString(const char *)> &environment) {
    QString messagesLocale;
    // A variable set to an empty string counts as unset, so the search moves on to the next.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messagesLocale = environment(variable);
        if (!messagesLocale.isEmpty())
            break;
    }
    // No locale at all is the C locale.
    if (messagesLocale.isEmpty() || namesNoLanguage(messagesLocale))
        return {};
    // An unset LANGUAGE splits into one empty entry, which the loop skips. With "de:en" and LANG
    // "en_US.UTF-8" the result is de, en, en_US.
    QStringList names = environment("LANGUAGE").split(QLatin1Char(':'));
    names.append(messagesLocale);
    QStringList languages;
    for (const QString &name : std::as_const(names)) {
        const QString language = withoutEncodingAndModifier(name);
        if (!language.isEmpty() && !namesNoLanguage(language) && !languages.contains(language))
            languages.append(language);
    }
    return languages;
}

QStringList desktopLanguages() {
    return desktopLanguages([](const char *variable) { return qEnvironmentVariable(variable); });
}

}  // namespace inklift
