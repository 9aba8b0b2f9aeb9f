#pragma once

#include <QString>
#include <QStringList>

namespace inklift {

// Where the program's translations (inklift_LANG.qm) are: share/inklift/translations beside the
// bin folder of the running program (as the installation's folders place them), in the build tree
// as under the installation prefix.
QString translationsFolder();

// Makes the interface speak the first of the languages that Inklift has a translation of in
// `folder`, with Qt's own translation of that language for the standard dialogs and buttons;
// English (the source language) where an English one comes first or none has a translation.
// Returns the language chosen, empty for English.
QString installInterfaceTranslations(const QStringList &languages, const QString &folder);

}  // namespace inklift
