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
    // value, with % doubled.
    void execArgument_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/inklift" << "/usr/bin/inklift";
        QTest::newRow("space") << "/opt/my apps/inklift" << "\"/opt/my apps/inklift\"";
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/inklift" << "\"/opt/a\\\\\"b\\\\$c/inklift\"";
        QTest::newRow("backslash") << "/opt/a\\b/inklift" << "\"/opt/a\\\\\\\\b/inklift\"";
        QTest::newRow("percent") << "/opt/100%/inklift" << "/opt/100%%/inklift";
    }
    void execArgument() {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostartEntry::execArgument(program), exec);
    }

    void writtenEntryStartsTheProgramAndValidates() {
        QTemporaryDir home;
        XdgAutostartEntry entry(home.filePath(QStringLiteral("config/autostart")), QStringLiteral("/opt/my apps/inklift"));
        QVERIFY(!entry.exists());
        QCOMPARE(entry.write(), std::nullopt);
        QVERIFY(entry.exists());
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
        QVERIFY(!entry.exists());
        QCOMPARE(entry.remove(), std::nullopt);  // nothing to remove is no failure
    }

    // A folder that cannot be made: the reason is logged, the setting stays off, and observers
    // are told, so a toggle that was just checked shows the state on disk again.
    void failureKeepsTheSettingOff() {
        QTemporaryDir home;
        QFile blocker(home.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        XdgAutostartEntry entry(blocker.fileName(), QStringLiteral("/usr/bin/inklift"));
        AutostartManager manager(entry);
        QSignalSpy changed(&manager, &AutostartManager::startAtLoginChanged);
        test::LogCapture log;
        manager.setStartAtLogin(true);
        QVERIFY(!manager.startAtLogin());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith(QStringLiteral("❌ Could not write the autostart entry: ")),
                 qPrintable(log.lines().first()));
    }
};

QTEST_GUILESS_MAIN(AutostartTest)
#include "tst_autostart.moc"
