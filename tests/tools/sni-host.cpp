// A StatusNotifierItem host for end-to-end tests: it owns the watcher service on the session
// bus, so Qt programs started afterwards put their tray icon there instead of in the XEmbed tray.
// It reads the icon and the exported menu of the first item that registers, as a panel would.
//
// Output: "registered icon-name=<name> pixmaps=<count>" once an item registers. Commands on
// standard input, one a line:
//   layout         prints the menu, one item a line ("  " per depth, "---" for a separator, then
//                  " [disabled]", " [submenu]" and " [shortcut Control+q]" as they apply), then "end"
//   click LABEL    sends the click of the first item with that label; prints "clicked" once the
//                  menu accepted it, else "not clicked: " and why (no such item, an error reply)
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Plays the panel's side of the tray protocol on the session bus and lets a script inspect and
// click a tray menu. Watcher receives registrations and hands the first one to Host, which
// remembers the item's service name, asks it for its icon and menu path, and reports them. Lines
// from standard input then go to Host, which talks to that menu with blocking calls. Each reading
// of the layout also refills the list of labels and ids that a click searches. Everything runs on
// the main thread's event loop.
constexpr auto kItemInterface = "org.kde.StatusNotifierItem";
constexpr auto kMenuInterface = "com.canonical.dbusmenu";

void print(const QString &line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

struct MenuEntry {
    int id;
    QString label;
};

class Host : public QObject {
    Q_OBJECT
public:
    void itemRegistered(const QString &service) {
        m_service = service;
        // Deferred to the next turn of the event loop, because this runs inside the item's own
        // registration call. The item may be waiting for that reply, and blocking calls back to it
        // from here would then stall.
        QTimer::singleShot(0, this, [this] { describeItem(); });
    }

    void command(const QString &line) {
        if (line == QLatin1String("layout")) {
            // Id 0 is the root of the menu. The call blocks until the program has answered, so a
            // menu filled on demand can be updated before its layout is read.
            aboutToShow(0);
            for (const QString &entry : layoutLines())
                print(entry);
            print(QStringLiteral("end"));
        } else if (line.startsWith(QLatin1String("click "))) {
            // Drops the six characters of "click ", so "click Quit" looks for "Quit". The rest of
            // the line is compared as it stands, spaces included.
            print(click(line.mid(6)));
        }
    }

private:
    // "clicked" once the item's menu accepted the click, else "not clicked: " and why.
    QString click(const QString &label) {
        // Called only to refresh m_entries; the returned lines are not needed. A program may
        // rebuild its menu between commands, and an id from an earlier reading could then be
        // stale.
        layoutLines();
        // The match is exact and takes the first entry in tree order, so of two equal labels the
        // one printed higher in the layout is clicked.
        const auto entry = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                        [&label](const MenuEntry &candidate) { return candidate.label == label; });
        if (entry == m_entries.cend())
            return QStringLiteral("not clicked: no item labelled \"%1\"").arg(label);
        QDBusMessage event = QDBusMessage::createMethodCall(m_service, m_menuPath, kMenuInterface, QStringLiteral("Event"));
        // The arguments follow the signature of Event: id, event name, variant, timestamp. The
        // QDBusVariant wrapper makes the 0 travel as a variant; a bare number would go out as a
        // plain integer and change the signature.
        event << entry->id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
              << uint(QDateTime::currentSecsSinceEpoch());
        const QDBusMessage reply = QDBusConnection::sessionBus().call(event);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return QStringLiteral("not clicked: ") + reply.errorMessage();
        return QStringLiteral("clicked");
    }

    QVariant itemProperty(const QString &name) {
        QDBusMessage get = QDBusMessage::createMethodCall(m_service, QStringLiteral("/StatusNotifierItem"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QString::fromLatin1(kItemInterface) << name;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get);
        // Get wraps its result in a D-Bus variant, which is unwrapped here. A reply without
        // arguments gives an invalid QVariant, which callers convert to an empty value.
        return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
    }

    void describeItem() {
        // Must be set before a layout or click command can work, since every menu call is
        // addressed to this path.
        m_menuPath = itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        int pixmaps = 0;
        // Declared const on purpose: QDBusArgument overloads calls such as beginStructure, and the
        // const versions read while the others write.
        const QDBusArgument pixmapList = itemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>();
        pixmapList.beginArray();
        while (!pixmapList.atEnd()) {
            int width = 0, height = 0;
            QByteArray data;
            pixmapList.beginStructure();
            pixmapList >> width >> height >> data;
            pixmapList.endStructure();
            // A pixmap counts only if it has four bytes for each pixel: a 22 x 22 icon needs
            // exactly 1936 bytes.
            if (width > 0 && data.size() == width * height * 4)
                ++pixmaps;
        }
        pixmapList.endArray();
        print(QStringLiteral("registered icon-name=%1 pixmaps=%2")
                  .arg(itemProperty(QStringLiteral("IconName")).toString())
                  .arg(pixmaps));
    }

    void aboutToShow(int id) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_menuPath, kMenuInterface,
                                                           QStringLiteral("AboutToShow"));
        call << id;
        QDBusConnection::sessionBus().call(call);
    }

    QStringList layoutLines() {
        QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_menuPath, kMenuInterface,
                                                           QStringLiteral("GetLayout"));
        // Asks for the tree below the root (0), to unlimited depth (-1), with all properties (an
        // empty name list).
        call << 0 << -1 << QStringList();
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
        // Cleared even if the call failed, so a click after a failed reading finds no item instead
        // of using old ids.
        m_entries.clear();
        QStringList lines;
        // A good reply holds a revision number and the root item. The root starts at depth -1,
        // which keeps it out of the output and puts its children at depth 0.
        if (reply.arguments().size() == 2)
            readItem(reply.arguments().at(1).value<QDBusArgument>(), -1, lines);
        return lines;
    }

    // The "shortcut" property, an array of key chords each an array of key names: "Control+q".
    static QString shortcutText(const QVariant &property) {
        QStringList chords;
        const QDBusArgument argument = property.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QStringList keys;
            argument >> keys;
            // The keys "Control", "Shift" and "q" become "Control+Shift+q"; several chords are
            // separated by commas.
            chords.append(keys.join(QLatin1Char('+')));
        }
        argument.endArray();
        return chords.join(QLatin1Char(','));
    }

    // Reads one item, which is an id, a property map and an array of children, and calls itself
    // for each child. Parents are added before their children, so both the lines and m_entries are
    // in the order in which the menu is displayed.
    void readItem(const QDBusArgument &item, int depth, QStringList &lines) {
        int id = 0;
        QVariantMap properties;
        item.beginStructure();
        item >> id >> properties;
        // The protocol lets a program leave out properties that have their default value, so a
        // missing "visible" or "enabled" counts as true.
        if (depth >= 0 && properties.value(QStringLiteral("visible"), true).toBool()) {
            QString line = QString(depth * 2, QLatin1Char(' '));
            if (properties.value(QStringLiteral("type")).toString() == QLatin1String("separator")) {
                line += QStringLiteral("---");
            } else {
                const QString label = properties.value(QStringLiteral("label")).toString();
                // Separators never get here, so they cannot be clicked. Disabled items are
                // recorded too.
                m_entries.append({id, label});
                line += label;
                if (!properties.value(QStringLiteral("enabled"), true).toBool())
                    line += QStringLiteral(" [disabled]");
                if (properties.value(QStringLiteral("children-display")).toString() == QLatin1String("submenu"))
                    line += QStringLiteral(" [submenu]");
                if (properties.contains(QStringLiteral("shortcut")))
                    line += QStringLiteral(" [shortcut %1]").arg(shortcutText(properties.value(QStringLiteral("shortcut"))));
            }
            lines << line;
        }
        item.beginArray();
        while (!item.atEnd()) {
            // Each child is wrapped in a variant whose content has the same structure as its
            // parent, hence the unwrapping before the recursion.
            QDBusVariant child;
            item >> child;
            readItem(child.variant().value<QDBusArgument>(), depth + 1, lines);
        }
        item.endArray();
        item.endStructure();
    }

    QString m_service;
    QString m_menuPath;
    QList<MenuEntry> m_entries;
};

class Watcher : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    explicit Watcher(Host *host) : QDBusAbstractAdaptor(host), m_host(host) {}
    // Constant, because this process is itself the host. Programs can query it to decide whether a
    // tray icon offered this way would be displayed.
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_items; }

public slots:
    void RegisterStatusNotifierItem(const QString &service) {
        m_items << service;
        emit StatusNotifierItemRegistered(service);
        // Items are never removed from the list, so only the very first registration reaches the
        // host. Later ones are listed and announced, but not described.
        if (m_items.size() == 1)
            m_host->itemRegistered(service);
    }
    void RegisterStatusNotifierHost(const QString &) {}

signals:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

private:
    Host *m_host;
    QStringList m_items;
};

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    Host host;
    // The host becomes the adaptor's parent and deletes it. Registering the host below exports its
    // adaptors, which is how the watcher interface reaches the bus.
    new Watcher(&host);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &host) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        print(QStringLiteral("the watcher service is taken"));
        return 1;
    }
    print(QStringLiteral("watcher ready"));
    // Watching standard input through the event loop lets commands and D-Bus traffic share one
    // thread.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &host, [&] {
        char buffer[4096];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        // Zero means the input was closed, which is the normal way to end the program; a read
        // error ends it too.
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, count);
        qsizetype end;
        // A read may stop in the middle of a line or bring several. After "lay" and then
        // "out\nclick Quit\n", the loop runs "layout" and "click Quit"; an unfinished rest waits
        // in pending.
        while ((end = pending.indexOf('\n')) >= 0) {
            host.command(QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
        }
    });
    return QCoreApplication::exec();
}

#include "sni-host.moc"
