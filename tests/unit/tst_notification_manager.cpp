/*
 * Checks which notifications are shown and what they say. NotificationManager takes the user's
 * setting from SettingsManager and passes its messages to a RecordingNotifications object, whose
 * list the test reads back as "title | body". The body of a text notification is the line that
 * firstLine picks, so the table for firstLine also settles how much of a captured text can appear
 * on the desktop.
 */
#include "notification/NotificationManager.h"
#include "settings/SettingsManager.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace inklift;
using namespace inklift::test;

class NotificationManagerTest : public QObject {
    Q_OBJECT
private slots:
    // Only the first line with something on it, trimmed and cut: never more of the text.
    void firstLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("one line") << "Invoice 4711" << "Invoice 4711";
        QTest::newRow("several lines") << "Invoice 4711\nPassword: hunter2" << "Invoice 4711";
        // An empty line and one of blanks are passed over; the line found then loses the tab
        // before it and the blank after it.
        QTest::newRow("blank lines first") << "\n  \r\n\tTotal 99.50 \r\nsecret" << "Total 99.50";
        QTest::newRow("carriage returns") << "first\rsecond" << "first";
        QTest::newRow("line separator") << "first\u2028second" << "first";
        QTest::newRow("only white space") << " \n\t " << "";
        // The ellipsis counts towards the limit of 100: 99 letters and the ellipsis remain of 150.
        // The next row shows that 100 letters still fit without a cut.
        QTest::newRow("long line cut with an ellipsis") << QString(150, QLatin1Char('x'))
                                                        << QString(99, QLatin1Char('x')) + QChar(0x2026);
        QTest::newRow("exactly 100 kept") << QString(100, QLatin1Char('y')) << QString(100, QLatin1Char('y'));
        // Each emoji is two code points, a thumb and a skin tone, in four UTF-16 units. With two
        // of them after 99 letters the text is too long, and the cut must fall before the first
        // one, leaving no part of it.
        QTest::newRow("emoji are not split") << QString(99, QLatin1Char('z')) + "👍🏽👍🏽"
                                             << QString(99, QLatin1Char('z')) + QChar(0x2026);
    }
    void firstLine() {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(NotificationManager::firstLine(text), line);
    }

    void followsTheSettingAndSaysWhatHappened() {
        MemoryStore store;
        SettingsManager settings(store);
        RecordingNotifications desktop;
        NotificationManager notifications(settings, desktop);
        // The flag chooses the title: true says that the text was copied, false only that it was
        // captured.
        notifications.notifyTextRead(QStringLiteral("Invoice 4711\nsecret"), true);
        notifications.notifyTextRead(QStringLiteral("Invoice 4711"), false);
        notifications.notifyClipboardKept(QStringLiteral("Invoice 4711\nsecret"));
        notifications.notifyNothingRead(QStringLiteral("No text was found in the selected area."));
        QCOMPARE(desktop.shown, QStringList({"Text copied to the clipboard | Invoice 4711",
                                             "Text captured | Invoice 4711",
                                             "Text not copied: the clipboard changed meanwhile | Invoice 4711",
                                             "No text read | No text was found in the selected area."}));
        // The setting changes after the manager was built, so a value read once in its constructor
        // would not do. The count of four below must not grow, not even for a failed recognition.
        settings.setShowCaptureNotification(false);
        notifications.notifyTextRead(QStringLiteral("Invoice 4711"), true);
        notifications.notifyClipboardKept(QStringLiteral("Invoice 4711"));
        notifications.notifyNothingRead(QStringLiteral("Text recognition failed: no engine"));
        QCOMPARE(desktop.shown.size(), 4);
        // A shortcut that does nothing is told whatever the capture notification setting says.
        using Problem = NotificationManager::ShortcutProblem;
        notifications.notifyShortcutUnavailable(Problem::Taken, QStringLiteral("Super+Shift+C"));
        QCOMPARE(desktop.shown.last(), QStringLiteral("The capture shortcut does not work | Super+Shift+C is already "
                                                      "taken by another program. Choose another one in Inklift's "
                                                      "Settings."));
        notifications.notifyShortcutUnavailable(Problem::Unusable, QStringLiteral("Ctrl+Alt+Ö"));
        QCOMPARE(desktop.shown.last(), QStringLiteral("The capture shortcut does not work | Ctrl+Alt+Ö is not a key "
                                                      "this keyboard can use as a shortcut. Choose another one in "
                                                      "Inklift's Settings."));
        QVERIFY(notifications.isServiceAvailable());
        // The answer must follow the desktop service at each call, not be remembered from the
        // first one.
        desktop.available = false;
        QVERIFY(!notifications.isServiceAvailable());
    }
};

QTEST_GUILESS_MAIN(NotificationManagerTest)
#include "tst_notification_manager.moc"
