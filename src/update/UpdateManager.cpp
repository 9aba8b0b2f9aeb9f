#include "update/UpdateManager.h"

#include "platform/qt/DesktopUrlOpener.h"
#include "settings/SettingsManager.h"

#include <QCoreApplication>

namespace inklift {

UpdateManager::UpdateManager(KeyValueStore &store, UrlOpener &urlOpener, QObject *parent)
    : QObject(parent), m_store(store), m_urlOpener(urlOpener) {
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

UpdateManager::~UpdateManager() = default;

UpdateManager &UpdateManager::shared() {
    static DesktopUrlOpener *opener = new DesktopUrlOpener();
    static UpdateManager *instance = new UpdateManager(SettingsManager::shared().store(), *opener);
    return *instance;
}

// Placeholder until the release feed checker lands: a check completes at once with nothing found.
void UpdateManager::checkForUpdates(bool) {}

void UpdateManager::openDownloadPage() {}

}  // namespace inklift
