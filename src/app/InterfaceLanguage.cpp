/*
 * Walks the preferred languages in order and stops at the first that is English or has a loadable
 * Inklift file; an unloadable one is passed over.
 */
#include "app/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace inklift {

QString translationsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" INKLIFT_TRANSLATIONS_FROM_BIN);
}

QString installInterfaceTranslations(const QStringList &languages, const QString &folder) {
    for (const QString &language : languages) {
        // Tested before loading, so a list of en_GB, de stays English although German could be
        // loaded.
        if (language == QLatin1String("en") || language.startsWith(QLatin1String("en_")))
            return QString();
        // A translator loads "inklift_de_DE.qm", or else "inklift_de.qm".
        auto *own = new QTranslator(QCoreApplication::instance());
        if (!own->load(QStringLiteral("inklift_") + language, folder)) {
            delete own;
            continue;
        }
        QCoreApplication::installTranslator(own);
        auto *qt = new QTranslator(QCoreApplication::instance());
        if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
        // The language recorded in the loaded file can be broader than the one asked for, such as
        // de for de_DE.
        return own->language();
    }
    return QString();
}

}  // namespace inklift
