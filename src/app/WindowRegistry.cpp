#include "app/WindowRegistry.h"

#include <QGuiApplication>
#include <QScreen>

namespace inklift {

void WindowRegistry::registerWindow(const QString &identifier, const QString &title, Factory factory) {
    m_scenes.insert(identifier, Scene{title, std::move(factory), nullptr});
}

QWidget *WindowRegistry::openWindow(const QString &identifier) {
    auto it = m_scenes.find(identifier);
    if (it == m_scenes.end())
        return nullptr;
    Scene &scene = *it;
    if (!scene.window) {
        QWidget *window = scene.factory();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(scene.title);
        window->setObjectName(identifier);
        window->adjustSize();
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            // No window asks for more than the screen it opens on: a tiling desktop may give it
            // half of a small screen.
            const QSize available = screen->availableGeometry().size();
            window->setMinimumSize(window->minimumSizeHint().boundedTo(available / 2));
            window->resize(window->sizeHint().boundedTo(available));
            QRect frame = window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
        scene.window = window;
    }
    // A minimised window is restored (keeping it maximised if it was), so it is seen at once.
    scene.window->setWindowState(scene.window->windowState() & ~Qt::WindowMinimized);
    scene.window->show();
    scene.window->raise();
    scene.window->activateWindow();
    return scene.window;
}

QWidget *WindowRegistry::openedWindow(const QString &identifier) const {
    auto it = m_scenes.find(identifier);
    return it == m_scenes.end() ? nullptr : it->window.data();
}

}  // namespace inklift
