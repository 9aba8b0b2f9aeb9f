#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace inklift {

// The languages the desktop asks programs to speak, most preferred first, as locale names
// ("de_DE", "pt_BR", "ja"), read as gettext reads them: the entries of LANGUAGE (a colon-separated
// list), then the locale of messages, which LC_ALL sets over LC_MESSAGES and LC_MESSAGES over
// LANG. Encodings and modifiers are dropped ("de_DE.UTF-8@euro" is "de_DE"). The C and POSIX
// locales (also where none is set) name no language, and under them LANGUAGE is ignored too; a
// language named twice is listed once.
QStringList desktopLanguages(const std::function<QString(const char *)> &environment);
// The same, read from this process's environment.
QStringList desktopLanguages();

}  // namespace inklift
