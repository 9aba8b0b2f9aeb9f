// The XDG autostart entry behind "Start Inklift at login", on real files.
#include "platform/freedesktop/XdgAutostartEntry.h"
#include "settings/AutostartManager.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace inklift;

// Each _data slot fills a table, and QtTest runs the slot of the same name once per row. Tests
// that write an entry use a folder inside a fresh QTemporaryDir, not the user's own autostart
// folder.
class AutostartTest : public QObject {
    Q_OBJECT
private slots:
    void folderFollowsXdgConfigHome() {
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        QCOMPARE(XdgAutostartEntry::defaultDirectory(), home.path() + QStringLiteral("/autostart"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(XdgAutostartEntry::defaultDirectory(), QDir::homePath() + QStringLiteral("/.config/autostart"));
    }

    // The Exec key: quoted when the path holds a reserved character, then escaped as a string
    // value; none for a path that no Exec key can name (empty in the table).
    void execArgument_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/inklift" << "/usr/bin/inklift";
        QTest::newRow("space") << "/opt/my apps/inklift" << "\"/opt/my apps/inklift\"";
        // Traced: quoting puts a backslash before the quote and the dollar, then escaping the
        // string value doubles each backslash, so the value holds two backslashes before either
        // character. The further doubling in the literal is C++ escaping on top.
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/inklift" << "\"/opt/a\\\\\"b\\\\$c/inklift\"";
        // One backslash in the path becomes two by quoting and four by string escaping.
        QTest::newRow("backslash") << "/opt/a\\b/inklift" << "\"/opt/a\\\\\\\\b/inklift\"";
        // A raw line break would end the value here, and the rest of the path would be read as a
        // second Exec line.
        QTest::newRow("line break") << "/opt/a\nExec=rm -rf ~/inklift" << "";
        QTest::newRow("carriage return") << "/opt/a\rb/inklift" << "";
        // A percent sign starts a field code in an Exec value.
        QTest::newRow("percent") << "/opt/100%/inklift" << "";
    }
    void execArgument() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostartEntry::execArgument(program).value_or(QString()), exec);
    }

    // GLib, which reads the entry for GNOME and others, starts exactly the program whose path was
    // written, whatever shell characters the path holds.
    void glibStartsTheProgramWritten_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "bin";
        QTest::newRow("space") << "my apps";
        // No slash, as this has to be a single folder name, and no percent sign or line break,
        // since a path with one gets no Exec value.
        QTest::newRow("shell characters") << "a\"b$c`d\\e'f;g&h|i*j?k#l(m)n<o>p~q";
    }
    void glibStartsTheProgramWritten() {
        QFETCH(QString, folder);
        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            QSKIP("needs gio (libglib2.0-bin)");
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(folder));
        const QString program = home.filePath(folder + QStringLiteral("/inklift"));
        const QString marker = home.filePath(QStringLiteral("started"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script records $0, the path it was started by, which the last check compares with
        // the path given to the entry. arg() fills only %1; the %s is left for printf.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$0\" > '%1'\n").arg(marker).toUtf8());
        // Closed before the launch, as Linux refuses to run a file still open for writing.
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        XdgAutostartEntry entry(home.filePath(QStringLiteral("autostart")), program);
        // nullopt means no error. The autostart folder doesn't exist yet, so this also covers
        // making it.
        QCOMPARE(entry.write(), std::nullopt);
        QProcess gio;
        gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry.filePath()});
        QVERIFY(gio.waitForFinished());
        QVERIFY2(gio.exitCode() == 0, gio.readAllStandardError().constData());
        // gio can return before the started script has written. The size is polled rather than the
        // existence, because the shell creates the marker empty before printf fills it.
        QTRY_VERIFY(QFileInfo(marker).size() > 0);
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(started.readAll()).trimmed(), program);
    }

    // "On" is what the session manager will start: an entry can be there and say it is off.
    void enabledAsTheDesktopReadsTheEntry_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("enabled");
        // All rows but the last append to this entry, which is on, so the added lines alone decide
        // the result. They fall in [Desktop Entry] unless the row opens a group of its own.
        const QByteArray head = "[Desktop Entry]\nType=Application\nName=Inklift\nExec=inklift\n";
        QTest::newRow("plain") << head << true;
        QTest::newRow("Hidden=true") << head + "Hidden=true\n" << false;
        QTest::newRow("Hidden = true, spaced") << head + "Hidden = true \n" << false;
        QTest::newRow("Hidden=false") << head + "Hidden=false\n" << true;
        QTest::newRow("GNOME enabled false") << head + "X-GNOME-Autostart-enabled=false\n" << false;
        QTest::newRow("GNOME enabled true") << head + "X-GNOME-Autostart-enabled=true\n" << true;
        QTest::newRow("GNOME enabled, last one counts")
            << head + "X-GNOME-Autostart-enabled=true\nX-GNOME-Autostart-enabled=false\n" << false;
        QTest::newRow("Hidden in another group") << head + "[Desktop Action x]\nHidden=true\n" << true;
        QTest::newRow("Hidden in a comment") << head + "# Hidden=true\n" << true;
        QTest::newRow("a localised Hidden") << head + "Hidden[de]=true\n" << true;
        // Without the group header the Exec line belongs to no entry, so the file counts as off
        // although it is there.
        QTest::newRow("no desktop entry group") << QByteArray("Exec=inklift\n") << false;
    }
    void enabledAsTheDesktopReadsTheEntry() {
        QFETCH(QByteArray, entry);
        QFETCH(bool, enabled);
        QTemporaryDir home;
        XdgAutostartEntry autostart(home.path(), QStringLiteral("/usr/bin/inklift"));
        QFile file(autostart.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(entry);
        file.close();
        AutostartManager manager(autostart);
        QCOMPARE(manager.startAtLogin(), enabled);
        if (!enabled) {  // turning it on writes an entry that is on
            // The file already exists here and says it is off, so turning it on has to replace its
            // content, not just find the file present.
            manager.setStartAtLogin(true);
            QVERIFY(manager.startAtLogin());
        }
    }

    // Follows one entry from absent to written, rewritten and removed twice. Two levels of the
    // folder are missing at first, so write() must make the whole path.
    void writtenEntryStartsTheProgramAndValidates() {
        QTemporaryDir home;
        XdgAutostartEntry entry(home.filePath(QStringLiteral("config/autostart")), QStringLiteral("/opt/my apps/inklift"));
        QVERIFY(!entry.isEnabled());
        QCOMPARE(entry.write(), std::nullopt);
        QVERIFY(entry.isEnabled());
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
        QVERIFY(lines.contains(QStringLiteral("Type=Application")));
        QVERIFY(lines.contains(QStringLiteral("Exec=\"/opt/my apps/inklift\"")));
        if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
            QProcess validate;
            validate.start(QStringLiteral("desktop-file-validate"), {entry.filePath()});
            QVERIFY(validate.waitForFinished());
            QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
        }
        QCOMPARE(entry.write(), std::nullopt);  // writing again replaces it
        QCOMPARE(entry.remove(), std::nullopt);
        QVERIFY(!QFile::exists(entry.filePath()));
        QCOMPARE(entry.remove(), std::nullopt);  // nothing to remove is no failure
    }

    // A folder that cannot be made, or a program path that no entry can name: nothing is written,
    // the setting stays off, the reason is logged and published, and observers are told, so a
    // toggle that was just checked shows the state on disk again.
    void failureKeepsTheSettingOff_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<QString>("reason");
        // Only the start of the message is compared, as the rest may name a temporary path that
        // differs in each run.
        QTest::newRow("folder cannot be made") << "/usr/bin/inklift" << true << "cannot create ";
        // The line break appears as \x0a in the reason, so the message stays on one line.
        QTest::newRow("line break in the path")
            << "/opt/a\nX-Evil=1/inklift" << false
            << "the program's path /opt/a\\x0aX-Evil=1/inklift holds a line break, another control character or a %, "
               "which an autostart entry cannot name";
        QTest::newRow("percent in the path") << "/opt/100%/inklift" << false << "the program's path /opt/100%/inklift";
    }
    void failureKeepsTheSettingOff() {
        QFETCH(QString, program);
        QFETCH(bool, folderBlocked);
        QFETCH(QString, reason);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("autostart"));
        if (folderBlocked) {
            QFile blocker(folder);
            // Opening for writing creates an ordinary file at the folder's path, so no folder can
            // be made there, whatever rights the user has.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        XdgAutostartEntry entry(folder, program);
        AutostartManager manager(entry);
        QSignalSpy changed(&manager, &AutostartManager::startAtLoginChanged);
        test::LogCapture log;
        manager.setStartAtLogin(true);
        QVERIFY(!manager.startAtLogin());
        QVERIFY(!QFileInfo(entry.filePath()).exists());
        QCOMPARE(changed.size(), 1);
        const QString failure = QStringLiteral("Could not write the autostart entry: ") + reason;
        QVERIFY2(manager.failure().startsWith(failure), qPrintable(manager.failure()));
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ ") + manager.failure()});
        // Nothing was written, so there is nothing to remove, and that counts as success.
        manager.setStartAtLogin(false);  // a change that works clears it
        QCOMPARE(manager.failure(), QString());
    }
};

// Needs only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(AutostartTest)
#include "tst_autostart.moc"
