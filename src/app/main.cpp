#include "app/AppCommandLine.h"
#include "app/InkliftApp.h"
#include "app/InterfaceLanguage.h"
#include "app/SessionBusService.h"
#include "core/DesktopLanguages.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    if (const auto status = inklift::handleAppCommandLine(argc, argv))
        return *status;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Inklift"));
    QApplication::setDesktopFileName(QStringLiteral("inklift"));
    QApplication::setQuitOnLastWindowClosed(false);
    inklift::installInterfaceTranslations(inklift::desktopLanguages(), inklift::translationsFolder());
    // A second start hands over to the running program and never builds a tray icon or takes the hot key.
    inklift::SessionBusService sessionBus;
    if (sessionBus.claim() == inklift::SessionBusService::Claim::AlreadyRunning)
        return sessionBus.activateRunningInstance() ? 0 : 1;
    inklift::InkliftApp app;
    app.buildScenes();
    app.connectSessionBus(sessionBus);
    return QApplication::exec();
}
