#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace inklift {

// Single-window scenes opened by identifier: at most one window per identifier; opening an open
// one brings it forward (restored if minimised, raised and activated); closing a window deletes it,
// so the next opening starts from fresh view state. A window opens at its size hint, centred on
// the screen, and never demands more than half of the screen as its minimum size.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QWidget *()>;

    void registerWindow(const QString &identifier, const QString &title, Factory factory);
    // Returns the window shown for the identifier, or null when the identifier is unknown.
    QWidget *openWindow(const QString &identifier);
    QWidget *openedWindow(const QString &identifier) const;

private:
    struct Scene {
        QString title;
        Factory factory;
        QPointer<QWidget> window;
    };
    QHash<QString, Scene> m_scenes;
};

}  // namespace inklift
