#include "platform/portal/PortalScreenGrabber.h"

#include "platform/qt/QtScreens.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace inklift {
namespace {

const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

using RequestOutcome = std::variant<QUrl, GrabError>;

// One Screenshot call and the Response signal of its request object. The signal is watched on the
// path the handle token predicts before the call is made, so an answer cannot slip by between the
// call's reply and the subscription; a portal that names another path gets that one watched.
class ScreenshotRequest : public QObject {
    Q_OBJECT
public:
    ScreenshotRequest(QDBusConnection connection, QString service, std::chrono::milliseconds timeout,
                      std::function<void(RequestOutcome)> done)
        : m_connection(std::move(connection)), m_service(std::move(service)), m_timeout(timeout),
          m_done(std::move(done)) {}

    void start() {
        static quint32 counter = 0;
        const QString token = QStringLiteral("inklift_%1_%2").arg(++counter).arg(QRandomGenerator::global()->generate());
        QString sender = m_connection.baseService();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        watch(QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token));

        QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPortalPath, kScreenshotInterface,
                                                           QStringLiteral("Screenshot"));
        // The parent window identifies a toplevel that a portal dialog would be placed over. The
        // program has none on screen before the overlay, and a non-interactive grab shows no
        // dialog of its own, so the handle stays empty, which every portal accepts.
        call << QString() << QVariantMap{{QStringLiteral("handle_token"), token},
                                         {QStringLiteral("interactive"), false}};
        auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, int(m_timeout.count())), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (reply.isError())
                finish(GrabError{QStringLiteral("The desktop portal refused the screenshot request: %1")
                                     .arg(reply.error().message())});
            else if (reply.value().path() != m_path)
                watch(reply.value().path());
        });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            closeRequest();
            finish(GrabError{QStringLiteral("The desktop portal did not answer the screenshot request within %1 s")
                                 .arg(double(m_timeout.count()) / 1000.0)});
        });
        m_timer.start(m_timeout);
    }

private slots:
    void onResponse(uint response, const QVariantMap &results) {
        switch (response) {
        case 0:
            finish(QUrl(results.value(QStringLiteral("uri")).toString()));
            return;
        case 1:
            finish(GrabError{QStringLiteral("The desktop did not allow the screenshot")});
            return;
        default:
            finish(GrabError{QStringLiteral("The desktop portal ended the screenshot request (response %1)")
                                 .arg(response)});
        }
    }

private:
    void watch(const QString &path) {
        unwatch();
        m_path = path;
        m_connection.connect(m_service, m_path, kRequestInterface, QStringLiteral("Response"), this,
                             SLOT(onResponse(uint, QVariantMap)));
    }
    void unwatch() {
        if (!m_path.isEmpty())
            m_connection.disconnect(m_service, m_path, kRequestInterface, QStringLiteral("Response"), this,
                                    SLOT(onResponse(uint, QVariantMap)));
    }
    void closeRequest() {
        m_connection.send(QDBusMessage::createMethodCall(m_service, m_path, kRequestInterface, QStringLiteral("Close")));
    }
    void finish(RequestOutcome outcome) {
        if (m_finished)
            return;
        m_finished = true;
        m_timer.stop();
        unwatch();
        deleteLater();
        m_done(std::move(outcome));
    }

    QDBusConnection m_connection;
    QString m_service;
    std::chrono::milliseconds m_timeout;
    std::function<void(RequestOutcome)> m_done;
    QString m_path;
    QTimer m_timer;
    bool m_finished = false;
};

// Folders whose files nobody keeps: the portal's screenshot there is the program's to remove.
bool isInTemporaryFolder(const QString &file) {
    const QString folder = QFileInfo(file).canonicalPath();
    if (folder.isEmpty())
        return false;
    const QStringList roots = {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
                               qEnvironmentVariable("XDG_RUNTIME_DIR"),
                               QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)};
    for (const QString &root : roots) {
        const QString canonicalRoot = root.isEmpty() ? QString() : QDir(root).canonicalPath();
        if (!canonicalRoot.isEmpty() && (folder == canonicalRoot || folder.startsWith(canonicalRoot + QLatin1Char('/'))))
            return true;
    }
    return false;
}

std::variant<QImage, GrabError> readScreenshot(const QUrl &uri) {
    if (!uri.isLocalFile())
        return GrabError{QStringLiteral("The desktop portal's screenshot is not a local file: %1").arg(uri.toString())};
    const QString file = uri.toLocalFile();
    QImageReader reader(file);
    const QImage image = reader.read();
    if (isInTemporaryFolder(file))
        QFile::remove(file);
    if (image.isNull())
        return GrabError{QStringLiteral("The desktop portal's screenshot could not be read: %1").arg(reader.errorString())};
    return image;
}

}  // namespace

const QString PortalScreenGrabber::kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");

PortalScreenGrabber::PortalScreenGrabber(QDBusConnection connection, QString service,
                                         std::chrono::milliseconds answerTimeout)
    : m_connection(std::move(connection)), m_service(std::move(service)), m_answerTimeout(answerTimeout) {}

std::optional<MainScreenInfo> PortalScreenGrabber::mainScreen() const {
    std::optional<MainScreenInfo> screen = primaryScreenInfo();
    if (screen && m_measuredScale)
        screen->scale = *m_measuredScale;
    return screen;
}

std::variant<QList<DisplayInfo>, GrabError> PortalScreenGrabber::displays() {
    if (!m_portalAnswered) {
        QDBusMessage get = QDBusMessage::createMethodCall(m_service, kPortalPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << kScreenshotInterface << QStringLiteral("version");
        const QDBusMessage reply = m_connection.call(get, QDBus::Block, int(m_answerTimeout.count()));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return GrabError{QStringLiteral("The desktop portal offers no screenshot service: %1")
                                 .arg(reply.errorMessage())};
        m_portalAnswered = true;
    }
    return screenDisplays();
}

void PortalScreenGrabber::grabMainScreen(std::function<void(GrabResult)> done) {
    auto *request = new ScreenshotRequest(m_connection, m_service, m_answerTimeout,
                                          [this, done = std::move(done)](RequestOutcome outcome) {
                                              if (const auto *error = std::get_if<GrabError>(&outcome)) {
                                                  done(*error);
                                                  return;
                                              }
                                              auto image = readScreenshot(std::get<QUrl>(outcome));
                                              if (const auto *error = std::get_if<GrabError>(&image))
                                                  done(*error);
                                              else
                                                  done(mainScreenPart(std::get<QImage>(image)));
                                          });
    request->start();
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

#include "PortalScreenGrabber.moc"
