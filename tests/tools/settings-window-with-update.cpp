// Shows the settings window with a newer release published by its update manager, for the
// screenshot of the update box: the release comes from a feed served on 127.0.0.1.
#include "hotkey/GlobalShortcutManager.h"
#include "ui/SettingsWindow.h"
#include "support/UiRig.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

using namespace inklift;
using namespace inklift::test;

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    UiRig rig;
    rig.feed.body = LocalFeedServer::feedOf(QStringLiteral("1.4.0"),
                                            QStringLiteral("New history panel and faster capture."), true);
    UpdateManager &updates = rig.updates;
    SettingsWindow window(rig.settings, rig.shortcuts, rig.sound, updates, rig.autostart, rig.notifications);
    window.setWindowTitle(QStringLiteral("Inklift - Settings"));
    QObject::connect(&updates, &UpdateManager::updateAvailableChanged, [&window] {
        window.show();
        // Scrolled to the Updates section, once the layout has its final size.
        QTimer::singleShot(200, &window, [&window] {
            QScrollBar *bar = window.findChild<QScrollArea *>(QStringLiteral("settingsScroll"))->verticalScrollBar();
            bar->setValue(bar->maximum());
            std::puts("shown");
            std::fflush(stdout);
        });
    });
    updates.checkForUpdates(true);
    return QApplication::exec();
}
