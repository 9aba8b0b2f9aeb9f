#include "platform/portal/PortalScreenGrabber.h"

#include "platform/portal/PortalRequest.h"
#include "platform/qt/QtScreens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

namespace inklift {
namespace {

const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");

// The image file the portal answered with, or why there is none.
std::variant<QUrl, GrabError> screenshotFile(const PortalOutcome &outcome, std::chrono::milliseconds timeout) {
    if (const auto *failed = std::get_if<PortalCallFailed>(&outcome))
        return GrabError{QStringLiteral("The desktop portal refused the screenshot request: %1").arg(failed->message)};
    if (std::holds_alternative<PortalTimedOut>(outcome))
        return GrabError{QStringLiteral("The desktop portal did not answer the screenshot request within %1 s")
                             .arg(double(timeout.count()) / 1000.0)};
    const PortalAnswer &answer = std::get<PortalAnswer>(outcome);
    switch (answer.response) {
    case 0:
        return QUrl(answer.results.value(QStringLiteral("uri")).toString());
    case 1:
        return GrabError{QStringLiteral("The desktop did not allow the screenshot")};
    default:
        return GrabError{
            QStringLiteral("The desktop portal ended the screenshot request (response %1)").arg(answer.response)};
    }
}

bool isInFolders(const QString &file, const QStringList &roots) {
    const QString folder = QFileInfo(file).canonicalPath();
    if (folder.isEmpty())
        return false;
    for (const QString &root : roots) {
        const QString canonicalRoot = root.isEmpty() ? QString() : QDir(root).canonicalPath();
        if (!canonicalRoot.isEmpty() && (folder == canonicalRoot || folder.startsWith(canonicalRoot + QLatin1Char('/'))))
            return true;
    }
    return false;
}

std::variant<QImage, GrabError> readScreenshot(const QUrl &uri, const QStringList &temporaryFolders) {
    if (!uri.isLocalFile())
        return GrabError{QStringLiteral("The desktop portal's screenshot is not a local file: %1").arg(uri.toString())};
    const QString file = uri.toLocalFile();
    QImageReader reader(file);
    const QImage image = reader.read();
    if (isInFolders(file, temporaryFolders))
        QFile::remove(file);
    if (image.isNull())
        return GrabError{QStringLiteral("The desktop portal's screenshot could not be read: %1").arg(reader.errorString())};
    return image;
}

}  // namespace

const QString PortalScreenGrabber::kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");

QStringList PortalScreenGrabber::defaultTemporaryFolders() {
    return {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), qEnvironmentVariable("XDG_RUNTIME_DIR"),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)};
}

PortalScreenGrabber::PortalScreenGrabber(QDBusConnection connection, QString service,
                                         std::chrono::milliseconds answerTimeout, QStringList temporaryFolders)
    : m_connection(std::move(connection)),
      m_service(std::move(service)),
      m_answerTimeout(answerTimeout),
      m_temporaryFolders(std::move(temporaryFolders)) {}

std::optional<MainScreenInfo> PortalScreenGrabber::mainScreen() const {
    std::optional<MainScreenInfo> screen = primaryScreenInfo();
    if (screen && m_measuredScale)
        screen->scale = *m_measuredScale;
    return screen;
}

std::variant<QList<DisplayInfo>, GrabError> PortalScreenGrabber::displays() {
    if (!m_portalAnswered) {
        const QString error = portalInterfaceError(m_connection, m_service, kScreenshotInterface, m_answerTimeout);
        if (!error.isEmpty())
            return GrabError{QStringLiteral("The desktop portal offers no screenshot service: %1").arg(error)};
        m_portalAnswered = true;
    }
    return screenDisplays();
}

void PortalScreenGrabber::grabMainScreen(std::function<void(GrabResult)> done) {
    // The parent window identifies a toplevel that a portal dialog would be placed over. The
    // program has none on screen before the overlay, and a non-interactive grab shows no dialog
    // of its own, so the handle stays empty, which every portal accepts.
    callPortal(m_connection, m_service, kScreenshotInterface, QStringLiteral("Screenshot"), {QString()},
               {{QStringLiteral("interactive"), false}}, m_answerTimeout,
               [this, done = std::move(done)](const PortalOutcome &outcome) {
                   auto file = screenshotFile(outcome, m_answerTimeout);
                   if (const auto *error = std::get_if<GrabError>(&file)) {
                       done(*error);
                       return;
                   }
                   auto image = readScreenshot(std::get<QUrl>(file), m_temporaryFolders);
                   if (const auto *error = std::get_if<GrabError>(&image))
                       done(*error);
                   else
                       done(mainScreenPart(std::get<QImage>(image)));
               });
}

ScreenGrabber::GrabResult PortalScreenGrabber::mainScreenPart(const QImage &desktopImage) {
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return GrabError{QStringLiteral("No screen to capture")};
    // The portal's image shows the whole desktop, the union of the screens in points.
    const QRect desktop = screen->virtualGeometry();
    const QRect main = screen->geometry();
    if (desktop.isEmpty())
        return GrabError{QStringLiteral("No screen to capture")};
    const double scale = double(desktopImage.width()) / desktop.width();
    const QRect part = QRectF((main.x() - desktop.x()) * scale, (main.y() - desktop.y()) * scale,
                              main.width() * scale, main.height() * scale)
                           .toRect()
                           .intersected(desktopImage.rect());
    QImage image = desktopImage.copy(part).convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    m_measuredScale = scale;
    return image;
}

}  // namespace inklift
