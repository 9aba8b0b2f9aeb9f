#pragma once

#include "platform/ScreenGrabber.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalScreenshotFile.h"

#include <QDBusConnection>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QScreen;

namespace inklift {

// Screen grabs through the desktop portal's Screenshot service, for Wayland desktops where no
// program may read the screen by itself. Each grab is one non-interactive request; the portal's
// image covers the whole desktop, and the part of the screen the user works on is kept (the
// compositor's focused output where it tells it, else the primary screen). Its size divided by
// the screen's size in points is the scale, also when the desktop scales by a fraction.
class PortalScreenGrabber final : public ScreenGrabber {
public:
    static const QString kPortalService;  // "org.freedesktop.portal.Desktop"

    // `service`, `timeouts` and the folders the portal saves its screenshots in let tests point
    // the grabber at a portal of their own.
    explicit PortalScreenGrabber(QDBusConnection connection = QDBusConnection::sessionBus(),
                                 QString service = kPortalService, PortalTimeouts timeouts = kDefaultPortalTimeouts,
                                 QStringList screenshotFolders = ScreenshotFolders::standardPaths());

    // The screen the user works on; its scale is the one the last grab of it measured, Qt's until then.
    std::optional<MainScreenInfo> mainScreen() const override;
    // The screens, or an error when the portal offers no Screenshot service.
    std::variant<QList<DisplayInfo>, GrabError> displays() override;
    // Asks the portal asynchronously; once it has answered, `displays` asks no more.
    void checkCapturePermission(std::function<void(std::optional<GrabError>)> done) override;
    // A refusal, a portal that fails the request and one that does not answer in time all end in
    // a GrabError. The portal's file is read off the main thread (see takePortalScreenshot), and
    // removed when it is the portal's own new screenshot.
    void grabMainScreen(std::function<void(GrabResult)> done) override;

private:
    void requestScreenshot(ScreenshotFolders before, QPointer<QScreen> screen, std::function<void(GrabResult)> done);
    // The screen of the output the user works on where the compositor tells it, else the primary one.
    static QScreen *userScreen();
    GrabResult screenPart(const QImage &desktop, QScreen *screen);

    QDBusConnection m_connection;
    QString m_service;
    PortalTimeouts m_timeouts;
    bool m_portalAnswered = false;
    struct MeasuredScale {
        QString screen;
        double scale = 1.0;
    };
    std::optional<MeasuredScale> m_measuredScale;
    QStringList m_screenshotFolders;
    // Answers that come after the grabber is gone are dropped.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

}  // namespace inklift
