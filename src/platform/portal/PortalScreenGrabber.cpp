/*
 * Turns a portal screenshot request into an image of one screen, hopping between the main thread
 * and Qt's thread pool. A grab lists the screenshot folders on the pool, sends the request from
 * the main thread, reads the answered file on the pool and crops it back on the main thread. The
 * listing has to come before the request, since it later tells a new file from an old one.
 * Cropping also measures the screen's scale, which `mainScreen` reports from then on. A weak
 * reference to `m_alive` is tested at each return to the main thread of a grab, before the grabber
 * is touched.
 */
#include "platform/portal/PortalScreenGrabber.h"

#include "platform/portal/FocusedOutput.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalScreenshotFile.h"
#include "platform/qt/QtScreens.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>

namespace inklift {
namespace {

const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");

// The image file the portal answered with, or why there is none.
std::variant<QUrl, GrabError> screenshotFile(const PortalOutcome &outcome, PortalTimeouts timeouts) {
    if (const auto *failed = std::get_if<PortalCallFailed>(&outcome))
        return GrabError{QStringLiteral("The desktop portal refused the screenshot request: %1").arg(failed->message)};
    if (const auto *timedOut = std::get_if<PortalTimedOut>(&outcome)) {
        // The two timeouts have separate limits, so the message quotes the one that ran out. With
        // the default limits an accepted request reports 300000 / 1000 = 300 s, an unaccepted one
        // 10 s.
        if (timedOut->accepted)
            return GrabError{QStringLiteral("The desktop portal accepted the screenshot request but gave no answer within %1 s")
                                 .arg(double(timeouts.answer.count()) / 1000.0)};
        return GrabError{QStringLiteral("The desktop portal did not answer the screenshot request within %1 s")
                             .arg(double(timeouts.call.count()) / 1000.0)};
    }
    // The other two alternatives have returned above, so this `std::get` cannot throw.
    const PortalAnswer &answer = std::get<PortalAnswer>(outcome);
    switch (answer.response) {
    case 0:
        // An answer without a `uri` entry gives an empty URL here. That is not a local file, so
        // `requestScreenshot` turns it into an error.
        return QUrl(answer.results.value(QStringLiteral("uri")).toString());
    case 1:
        return GrabError{QStringLiteral("The desktop did not allow the screenshot (refused in its dialog, or not allowed "
                                        "for this program)")};
    default:
        return GrabError{
            QStringLiteral("The desktop portal ended the screenshot request (response %1)").arg(answer.response)};
    }
}

// Runs `work` on a thread of Qt's pool and hands its result to `then` on the main thread.
template <typename Work, typename Then>
void runOffMainThread(Work work, Then then) {
    QThreadPool::globalInstance()->start([work = std::move(work), then = std::move(then)]() mutable {
        // `work()` runs while the inner lambda's captures are set up, which is still on the pool
        // thread. Only the call of `then` is queued to the application object's thread, so `then`
        // may use the grabber and `work` must not.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [then = std::move(then), result = work()]() mutable { then(std::move(result)); }, Qt::QueuedConnection);
    });
}

}  // namespace

const QString PortalScreenGrabber::kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");

PortalScreenGrabber::PortalScreenGrabber(QDBusConnection connection, QString service, PortalTimeouts timeouts,
                                         QStringList screenshotFolders)
    : m_connection(std::move(connection)), m_service(std::move(service)), m_timeouts(timeouts),
      m_screenshotFolders(std::move(screenshotFolders)) {}

std::optional<MainScreenInfo> PortalScreenGrabber::mainScreen() const {
    std::optional<MainScreenInfo> screen = screenInfo(userScreen());
    // The measured scale belongs to one screen by name. If the user has moved to another screen
    // since the last grab, Qt's value stands.
    if (screen && m_measuredScale && m_measuredScale->screen == screen->name)
        screen->scale = m_measuredScale->scale;
    return screen;
}

namespace {

GrabError noScreenshotService(const QString &error) {
    return {QStringLiteral("The desktop portal offers no screenshot service: %1").arg(error)};
}

}  // namespace

std::variant<QList<DisplayInfo>, GrabError> PortalScreenGrabber::displays() {
    // One successful answer is remembered, here or by `checkCapturePermission`, and spares later
    // calls the blocking query. A failure is not remembered, so the next call asks again.
    if (!m_portalAnswered) {
        const QString error = portalInterfaceError(m_connection, m_service, kScreenshotInterface, m_timeouts.call);
        if (!error.isEmpty())
            return noScreenshotService(error);
        m_portalAnswered = true;
    }
    return screenDisplays();
}

void PortalScreenGrabber::checkCapturePermission(std::function<void(std::optional<GrabError>)> done) {
    queryPortalInterface(m_connection, m_service, kScreenshotInterface, m_timeouts.call,
                         [this, done = std::move(done)](const QString &error) {
                             if (!error.isEmpty()) {
                                 done(noScreenshotService(error));
                                 return;
                             }
                             m_portalAnswered = true;
                             done(std::nullopt);
                         });
}

void PortalScreenGrabber::grabMainScreen(std::function<void(GrabResult)> done) {
    // What the portal's folders hold is taken before the request, off the main thread (a home
    // folder may hold many files), and so is the reading of its answer.
    std::weak_ptr<const bool> alive = m_alive;
    // The work captures a copy of the folder paths and not `this`, so it can outlive the grabber.
    // The screen is chosen now, before the listing and any portal dialog, so a change of focus
    // meanwhile does not change which screen is kept.
    runOffMainThread([folders = m_screenshotFolders] { return ScreenshotFolders::list(folders); },
                     [this, alive, done = std::move(done),
                      screen = QPointer<QScreen>(userScreen())](ScreenshotFolders before) mutable {
                         if (!alive.expired())
                             requestScreenshot(std::move(before), screen, std::move(done));
                     });
}

void PortalScreenGrabber::requestScreenshot(ScreenshotFolders before, QPointer<QScreen> screen,
                                            std::function<void(GrabResult)> done) {
    // The parent window identifies a toplevel that a portal dialog would be placed over. The
    // program has none on screen before the overlay, and a non-interactive grab shows no dialog
    // of its own, so the handle stays empty, which every portal accepts.
    std::weak_ptr<const bool> alive = m_alive;
    callPortal(m_connection, m_service, kScreenshotInterface, QStringLiteral("Screenshot"), {QString()},
               {{QStringLiteral("interactive"), false}}, m_timeouts,
               [this, alive, done = std::move(done), before = std::move(before), screen](const PortalOutcome &outcome) {
                   // With the grabber gone, `done` is dropped without being called, so a caller
                   // cannot count on an answer after destroying it.
                   if (alive.expired())
                       return;
                   auto file = screenshotFile(outcome, m_timeouts);
                   if (const auto *error = std::get_if<GrabError>(&file)) {
                       done(*error);
                       return;
                   }
                   const QUrl uri = std::get<QUrl>(file);
                   // Only a local path can be opened and removed by `takePortalScreenshot`, so any
                   // other URL ends the grab here.
                   if (!uri.isLocalFile()) {
                       done(GrabError{QStringLiteral("The desktop portal's screenshot is not a local file: %1")
                                          .arg(uri.toString())});
                       return;
                   }
                   // The path and the folder listing are copied into the work, which keeps it
                   // independent of the grabber. The continuation checks `alive` anew, because the
                   // grabber may be destroyed while the file is being read.
                   runOffMainThread([path = uri.toLocalFile(), before] { return takePortalScreenshot(path, before); },
                                    [this, alive, done, screen](std::variant<QImage, QString> image) {
                                        if (alive.expired())
                                            return;
                                        if (const auto *error = std::get_if<QString>(&image))
                                            done(GrabError{QStringLiteral(
                                                               "The desktop portal's screenshot could not be read: %1")
                                                               .arg(*error)});
                                        else
                                            done(screenPart(std::get<QImage>(image), screen));
                                    });
               });
}

QScreen *PortalScreenGrabber::userScreen() {
    const QString focused = focusedOutputName();
    const QList<QScreen *> screens = QGuiApplication::screens();
    // When no Qt screen bears the focused output's name, the primary screen is used. That can be
    // null when there are no screens, which `screenPart` handles.
    auto found = std::find_if(screens.begin(), screens.end(), [&focused](QScreen *s) { return s->name() == focused; });
    return found != screens.end() ? *found : QGuiApplication::primaryScreen();
}

ScreenGrabber::GrabResult PortalScreenGrabber::screenPart(const QImage &desktopImage, QScreen *screen) {
    // The `QPointer` carried through the request becomes null when the screen is removed in the
    // meantime.
    if (!screen)
        return GrabError{QStringLiteral("No screen to capture")};
    // The portal's image shows the whole desktop, the union of the screens in points.
    const QRect desktop = screen->virtualGeometry();
    const QRect main = screen->geometry();
    // An empty desktop would make the division below one by zero.
    if (desktop.isEmpty())
        return GrabError{QStringLiteral("No screen to capture")};
    // Pixels per point, taken from the widths. For two 1920 x 1080 screens side by side and an
    // image 5760 pixels wide, the scale is 5760 / 3840 = 1.5, and the right screen's part starts
    // at x = 1920 * 1.5 = 2880 and measures 2880 x 1620. Subtracting the desktop's origin matters
    // when a screen lies left of or above the primary one and has negative coordinates. Clipping
    // to the image keeps rounding from reaching past its edge, where `copy` would add blank
    // pixels.
    const double scale = double(desktopImage.width()) / desktop.width();
    const QRect part = QRectF((main.x() - desktop.x()) * scale, (main.y() - desktop.y()) * scale,
                              main.width() * scale, main.height() * scale)
                           .toRect()
                           .intersected(desktopImage.rect());
    QImage image = desktopImage.copy(part).convertToFormat(QImage::Format_RGB32);
    // With this ratio the image's size in points matches the screen's geometry.
    image.setDevicePixelRatio(scale);
    m_measuredScale = MeasuredScale{screen->name(), scale};
    return image;
}

}  // namespace inklift
