#include "ui/MenuBarMenu.h"

#include <QApplication>

namespace inklift {

// Placeholder: the full menu comes with the tray menu work.
std::unique_ptr<QMenu> createMenuBarMenu(ScreenCaptureManager &, WindowRegistry &) {
    auto menu = std::make_unique<QMenu>();
    QAction *quit = menu->addAction(QStringLiteral("Quit Inklift"), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    return menu;
}

}  // namespace inklift
