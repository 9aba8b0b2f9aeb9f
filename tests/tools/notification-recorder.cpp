// A notification service for tests: it owns org.freedesktop.Notifications on the session bus and
// prints every notification it is sent as one JSON line on standard output, as received:
//   {"app_name": ..., "replaces_id": ..., "app_icon": ..., "summary": ..., "body": ...,
//    "hints": {...}, "expire_timeout": ...}
// An "image-data" hint is written as {"width": ..., "height": ..., "channels": ..., "opaque_pixels": ...}.
// It prints "ready" once it owns the name. With --no-markup it does not offer "body-markup".
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// Stands in for the desktop's notification daemon and turns each call it receives into one line on
// standard output. The main function exports a Recorder object on the session bus, claims the
// service name and then leaves everything to the event loop, where QtDBus runs the slots. Notify
// collects its arguments into a JSON object, with raw image structures reduced to a summary by
// imageData. All output is flushed line by line, so a program reading through a pipe sees each
// record at once.
void print(const QByteArray &line) {
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QJsonObject imageData(const QDBusArgument &argument) {
    int width = 0, height = 0, rowStride = 0, bitsPerSample = 0, channels = 0;
    bool hasAlpha = false;
    QByteArray data;
    argument.beginStructure();
    // The fields must be read in exactly the order of the D-Bus structure, since the stream is
    // positional.
    argument >> width >> height >> rowStride >> hasAlpha >> bitsPerSample >> channels >> data;
    argument.endStructure();
    int opaque = 0;
    for (int y = 0; y < height && channels == 4; ++y) {
        // A row counts only when its full stride lies inside the data: with rowStride 8 and 20
        // bytes, rows 0 and 1 are read, but row 2 would end at byte 24.
        for (int x = 0; x < width && (y + 1) * rowStride <= data.size(); ++x)
            opaque += static_cast<unsigned char>(data[y * rowStride + x * 4 + 3]) == 255;
    }
    return {{"width", width}, {"height", height}, {"channels", channels}, {"opaque_pixels", opaque}};
}

class Recorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit Recorder(bool markup) : m_markup(markup) {}

public slots:
    QStringList GetCapabilities() {
        QStringList capabilities{QStringLiteral("body")};
        if (m_markup)
            capabilities.append(QStringLiteral("body-markup"));
        return capabilities;
    }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion) {
        vendor = QStringLiteral("Inklift tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("notification-recorder");
    }
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout) {
        Q_UNUSED(actions);
        QJsonObject hintValues;
        for (auto it = hints.begin(); it != hints.end(); ++it) {
            // QtDBus has no registered type for this structure, so it arrives as an undecoded
            // QDBusArgument that must be unpacked by hand.
            if (it.key() == QLatin1String("image-data") && it.value().canConvert<QDBusArgument>())
                hintValues.insert(it.key(), imageData(it.value().value<QDBusArgument>()));
            else
                hintValues.insert(it.key(), QJsonValue::fromVariant(it.value()));
        }
        const QJsonObject record{{"app_name", appName}, {"replaces_id", qint64(replacesId)}, {"app_icon", appIcon},
                                 {"summary", summary},  {"body", body},     {"hints", hintValues},
                                 {"expire_timeout", expireTimeout}};
        print(QJsonDocument(record).toJson(QJsonDocument::Compact));
        // A replacement keeps the id the caller passed. A new notification gets the next number,
        // starting at 1, because 0 means "replaces nothing".
        return replacesId != 0 ? replacesId : ++m_lastId;
    }
    void CloseNotification(uint) {}

private:
    bool m_markup;
    uint m_lastId = 0;
};

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    Recorder recorder(!QCoreApplication::arguments().contains(QStringLiteral("--no-markup")));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is exported before the name is claimed, so a client that sees the name appear can
    // already call it.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fputs("notification-recorder: cannot own org.freedesktop.Notifications\n", stderr);
        return 1;
    }
    print("ready");
    return QCoreApplication::exec();
}

#include "notification-recorder.moc"
