#pragma once

#include "platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>

#include <optional>

namespace inklift {

// org.freedesktop.Notifications on the session bus. Messages are transient (kept out of the
// desktop's notification history) and each replaces the one before. They show the icon theme's
// "inklift" icon or, given `iconImage` (for a program whose icon is not installed), that image.
class FreedesktopNotifications final : public QObject, public DesktopNotifications {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QImage iconImage = QImage(),
                                      QDBusConnection connection = QDBusConnection::sessionBus(),
                                      QObject *parent = nullptr);

    bool isAvailable() const override;
    void show(const QString &summary, const QString &body) override;

    // The body as the service reads it: with markup escaped when the service interprets markup.
    static QString bodyFor(const QString &text, bool serviceReadsMarkup);

private:
    void notify(const QString &summary, const QString &body);

    QDBusConnection m_connection;
    QImage m_iconImage;
    std::optional<bool> m_serviceReadsMarkup;  // known after the first reply to GetCapabilities
    uint m_shownId = 0;
};

}  // namespace inklift
