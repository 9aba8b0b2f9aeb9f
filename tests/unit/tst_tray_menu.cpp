/*
 * Drives a TrayMenu and checks what its items say, whether they are enabled and what they trigger.
 * Each test builds its own MenuRig, changes the history, settings or update state through it, and
 * reads the menu back as lines of text or looks up one item by its text. The menu is rebuilt from
 * the event loop, so the rig's lookups settle first, and an action pointer is good only until the
 * next rebuild. Programs the menu would start are recorded by a launcher instead of being run.
 */
#include "platform/ProgramLauncher.h"
#include "support/UiRig.h"
#include "ui/HistoryText.h"
#include "ui/TrayMenu.h"
#include "ui/PrivacySettings.h"

#include <QtTest>

using namespace inklift;
using namespace inklift::test;

// The optional is a column type of the privacy test, which QtTest stores and fetches as a
// meta-type. The macro specialises a Qt template, so it stands at global scope.
Q_DECLARE_METATYPE(std::optional<inklift::SettingsCommand>)

namespace {

class RecordingLauncher final : public ProgramLauncher {
public:
    // Keeps each start as one list, the program first and its arguments after it, and reports
    // success, so the menu sees a start that worked.
    bool startDetached(const QString &program, const QStringList &arguments) override {
        started.append(QStringList{program} + arguments);
        return true;
    }
    QList<QStringList> started;
};

// The launcher stands before the menu because members are built in the order of declaration and
// the menu is built with it. Destruction runs the other way, so the menu goes first.
struct MenuRig : UiRig {
    RecordingLauncher launcher;
    TrayMenu menu{capture, settings, updates, launcher};

    // One line per item: "---" for a separator, "~" before a disabled item, "> " and the
    // submenu's items for a submenu.
    QStringList layout() {
        // Lets a pending rebuild happen; without it the lines could describe the menu from before
        // the change.
        settle();
        QStringList lines;
        for (QAction *action : menu.actions()) {
            if (action->isSeparator()) {
                lines << QStringLiteral("---");
            } else if (action->menu()) {
                // The submenu's own title is a time. It is left out, so the expected layouts do
                // not depend on the clock.
                QStringList items;
                for (QAction *item : action->menu()->actions())
                    items << item->text();
                lines << QStringLiteral("> ") + items.join(QLatin1Char('|'));
            } else {
                lines << (action->isEnabled() ? QString() : QStringLiteral("~")) + action->text();
            }
        }
        return lines;
    }
    // Gives the first top-level action with exactly this text, or null when there is none; items
    // inside submenus are not searched. Look the item up again after a change instead of keeping
    // the pointer.
    QAction *item(const QString &text) {
        settle();
        for (QAction *action : menu.actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
    // The submenu of the recent row at `row` (0 = newest).
    QMenu *rowMenu(int row) {
        settle();
        int seen = 0;
        for (QAction *action : menu.actions()) {
            // `seen` goes up only for actions with a submenu, because && skips the increment for
            // the others. For row 1 the first submenu is passed at 0 and the second is returned at
            // 1. This holds while history rows are the only items with a submenu.
            if (action->menu() && seen++ == row)
                return action->menu();
        }
        return nullptr;
    }
};

// The expected layouts are joined from these pieces in menu order. kCommands has "Show Captured
// Text" disabled, as it is while no text has been captured; a test that sets one has to replace
// that line.
const QStringList kTop = {"Capture Text", "---"};
const QStringList kCommands = {"~Show Captured Text", "Extract from Image...", "Extract from Clipboard", "---"};
const QStringList kBottom = {"Settings", "Screen Recording Permissions", "Accessibility Permissions", "Quit Inklift"};
const QString kRowCommands = QStringLiteral("> Copy|Delete");

// Counts down from the newest entry and gives two lines for each: recentRows(6, 2) is "entry 6",
// its submenu, "entry 5", its submenu.
QStringList recentRows(int newest, int count) {
    QStringList rows;
    for (int i = newest; i > newest - count; --i)
        rows << QStringLiteral("entry %1").arg(i) << kRowCommands;
    return rows;
}

}  // namespace

class TrayMenuTest : public QObject {
    Q_OBJECT
private slots:
    // An empty history shows neither the recent section nor "Clear History". Five entries fit
    // without "View All"; the sixth brings that item, which counts all six while only five are
    // listed.
    void layoutFollowsTheHistory_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty history") << 0 << kTop + kCommands + kBottom;
        const QStringList recent = {"~Recent Captures"};
        const QStringList clear = {"Clear History", "---"};
        QTest::newRow("five entries, no View All")
            << 5 << kTop + recent + recentRows(5, 5) + QStringList{"---"} + kCommands + clear + kBottom;
        QTest::newRow("six entries: five newest and the total")
            << 6
            << kTop + recent + recentRows(6, 5) + QStringList{"View All (6)", "---"} + kCommands + clear + kBottom;
    }
    void layoutFollowsTheHistory() {
        QFETCH(int, entries);
        QFETCH(QStringList, expected);
        MenuRig rig;
        rig.addEntries(entries);
        QCOMPARE(rig.layout(), expected);
    }

    // The preview counts characters as a reader sees them. The emoji takes four QChars and the
    // accented e two, so a cut by QChar would split the first and shorten the text of the second.
    // The dots appear only when something was cut.
    void rowShowsPreviewAndTimeAndCopiesTheWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString fifty(50, QLatin1Char('x'));
        QTest::newRow("50 characters shown whole") << fifty << fifty;
        QTest::newRow("51 characters cut to 50") << fifty + "y" << fifty + "...";
        const QString thumbs = QStringLiteral("👍🏽");  // two code points, one character
        QTest::newRow("emoji as the 50th character is kept whole")
            << QString(49, QLatin1Char('a')) + thumbs + "tail" << QString(49, QLatin1Char('a')) + thumbs + "...";
        const QString accented = QStringLiteral("e\u0301");  // e + combining acute
        QTest::newRow("combining marks count once") << accented.repeated(50) << accented.repeated(50);
        // In a Qt menu a single & marks the access key and a tab begins the shortcut column, so
        // the title needs the first doubled and the second turned into a space.
        QTest::newRow("ampersand and tab stay literal") << "Tom & Jerry\tco" << "Tom && Jerry co";
    }
    void rowShowsPreviewAndTimeAndCopiesTheWholeText() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        MenuRig rig;
        rig.capture.addToHistory(text);
        // The row is found by its title, so a wrong preview shows up here as a null row.
        QAction *row = rig.item(title);
        QVERIFY(row);
        QCOMPARE(rig.rowMenu(0)->title(), historyTimestamp(rig.capture.captureHistory().first().timestamp));
        row->trigger();
        QCOMPARE(rig.clipboard.text, text);
        // Emptied so that the second copy cannot pass on what the first one left behind.
        rig.clipboard.text.clear();
        rig.rowMenu(0)->actions().at(0)->trigger();  // "Copy"
        QCOMPARE(rig.clipboard.text, text);
        // Copying from the menu is not a capture: it adds no history entry and sets no current
        // text.
        QCOMPARE(rig.capture.captureHistory().size(), 1);
        QVERIFY(rig.capture.capturedText().isEmpty());
    }

    void deleteRemovesOnlyItsEntryAndTheNextMovesUp() {
        MenuRig rig;
        rig.addEntries(6);
        rig.rowMenu(1)->actions().at(1)->trigger();  // "Delete" on "entry 5"
        // mid(3, 10) skips "Capture Text", the separator and the heading, then takes five rows of
        // two lines: entry 6, then 4, 3, 2 and 1. Entry 1 had been beyond the five rows shown.
        QCOMPARE(rig.layout().mid(3, 10), recentRows(6, 1) + recentRows(4, 4));
        QVERIFY(!rig.item(QStringLiteral("View All (5)")));
    }

    void clearHistoryRemovesTheSectionsAndKeepsTheCurrentText() {
        MenuRig rig;
        rig.addEntries(3);
        rig.capture.setCapturedText(QStringLiteral("entry 3"));
        rig.item(QStringLiteral("Clear History"))->trigger();
        QStringList expected = kTop + kCommands + kBottom;
        // Index 2 is the first line of kCommands, after the two of kTop. It loses its "~" because
        // the current text outlives the history.
        expected[2] = QStringLiteral("Show Captured Text");
        QCOMPARE(rig.layout(), expected);
    }

    void enabledStatesFollowCaptureAndCurrentText() {
        MenuRig rig;
        rig.grabber.screenImage = QImage(800, 600, QImage::Format_RGB32);
        QVERIFY(rig.item(QStringLiteral("Capture Text"))->isEnabled());
        rig.item(QStringLiteral("Capture Text"))->trigger();
        // Starting and closing a capture may take turns of the event loop, hence the waits. The
        // item is looked up afresh each time because the change of state rebuilds the menu.
        QTRY_VERIFY(rig.capture.isCapturing());
        QVERIFY(!rig.item(QStringLiteral("Capture Text"))->isEnabled());
        rig.capture.closeSelectionWindow();
        QTRY_VERIFY(!rig.capture.isCapturing());
        QVERIFY(rig.item(QStringLiteral("Capture Text"))->isEnabled());

        QVERIFY(!rig.item(QStringLiteral("Show Captured Text"))->isEnabled());
        rig.capture.setCapturedText(QStringLiteral("Invoice"));
        QVERIFY(rig.item(QStringLiteral("Show Captured Text"))->isEnabled());
        rig.capture.setCapturedText(QString());
        QVERIFY(!rig.item(QStringLiteral("Show Captured Text"))->isEnabled());
    }

    // Command becomes Meta, Option Alt and Control Ctrl. The settings hold the key as lower-case
    // text, "k", which the menu turns into Qt::Key_K.
    void captureItemShowsTheConfiguredShortcut() {
        MenuRig rig;
        QCOMPARE(rig.item(QStringLiteral("Capture Text"))->shortcut(), QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_C));
        rig.settings.setCaptureShortcut({QStringLiteral("k"), ShortcutModifier::Command | ShortcutModifier::Option});
        QCOMPARE(rig.item(QStringLiteral("Capture Text"))->shortcut(), QKeySequence(Qt::META | Qt::ALT | Qt::Key_K));
        rig.settings.setCaptureShortcut({QStringLiteral("1"), ShortcutModifier::Shift | ShortcutModifier::Control});
        QCOMPARE(rig.item(QStringLiteral("Capture Text"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_1));
        QCOMPARE(rig.item(QStringLiteral("Quit Inklift"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    // Every input's change reaches the menu once the event loop turns, and also when the menu is
    // about to show before it has.
    void rebuildsOnEveryInputChange() {
        MenuRig rig;
        // A rebuild deletes the old actions, so a QPointer that has become null proves one took
        // place. Looking up `before` settles first, so a rebuild still due from an earlier step is
        // not credited to this change.
        const auto rebuiltAfter = [&rig](const std::function<void()> &change) {
            QPointer<QAction> before = rig.item(QStringLiteral("Capture Text"));
            change();
            settle();
            return before.isNull();
        };
        QVERIFY(rebuiltAfter([&] { rig.capture.setCapturedText(QStringLiteral("a")); }));
        QVERIFY(rebuiltAfter([&] { rig.capture.addToHistory(QStringLiteral("a")); }));
        QVERIFY(rebuiltAfter([&] { rig.settings.setCaptureShortcut(KeyboardShortcut::defaultCapture()); }));
        // The signal alone has to be enough; no state behind it changes here.
        QVERIFY(rebuiltAfter([&] { emit rig.capture.isCapturingChanged(); }));
        QVERIFY(rebuiltAfter([&] { emit rig.updates.updateAvailableChanged(); }));
        // With no change the action survives, which shows that the helper does not report a
        // rebuild by itself.
        QVERIFY(!rebuiltAfter([] {}));

        rig.capture.addToHistory(QStringLiteral("fresh"));
        emit rig.menu.aboutToShow();
        // The actions are read directly, since rig.item() would run the event loop and hide
        // whether aboutToShow rebuilt the menu.
        QVERIFY(std::any_of(rig.menu.actions().cbegin(), rig.menu.actions().cend(),
                            [](QAction *action) { return action->text() == QLatin1String("fresh"); }));
    }

    // A found update marks the Settings item and changes nothing else.
    void settingsItemIsMarkedWhileAnUpdateIsAvailable() {
        MenuRig rig;
        rig.addEntries(2);
        const QStringList layout = rig.layout();
        // The cache key differs between icons with different contents, so it tells whether the
        // icon was replaced.
        const qint64 plainIcon = rig.item(QStringLiteral("Settings"))->icon().cacheKey();
        rig.feed.body = LocalFeedServer::feedOf(QStringLiteral("2.0"), QString(), false);
        rig.updates.checkForUpdates(true);
        QTRY_VERIFY(rig.updates.updateAvailable());
        QCOMPARE(rig.layout(), layout);
        const QImage marked = rig.item(QStringLiteral("Settings"))->icon().pixmap(32).toImage();
        QVERIFY(rig.item(QStringLiteral("Settings"))->icon().cacheKey() != plainIcon);
        const QColor corner = marked.pixelColor(26, 26);
        // The mark lies towards the lower right of the 32 pixel icon. Green above 150 with red
        // below 120 rules out white and every grey.
        QVERIFY2(corner.green() > 150 && corner.red() < 120, qPrintable(corner.name()));
    }

    void itemsRequestTheirWindows_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("showsText");
        QTest::newRow("View All") << "View All (6)" << true;
        QTest::newRow("Show Captured Text") << "Show Captured Text" << true;
        QTest::newRow("Settings") << "Settings" << false;
    }
    void itemsRequestTheirWindows() {
        QFETCH(QString, item);
        QFETCH(bool, showsText);
        MenuRig rig;
        QSignalSpy showText(&rig.menu, &TrayMenu::showTextRequested);
        QSignalSpy settings(&rig.menu, &TrayMenu::settingsRequested);
        // "View All" needs more than five entries and "Show Captured Text" needs a current text,
        // as triggering a disabled action emits nothing.
        rig.addEntries(6);
        rig.capture.setCapturedText(QStringLiteral("entry 6"));
        rig.item(item)->trigger();
        QCOMPARE(showText.count(), showsText ? 1 : 0);
        QCOMPARE(settings.count(), showsText ? 0 : 1);
    }

    void privacyPagesOfKnownDesktops_data() {
        QTest::addColumn<QString>("desktops");
        QTest::addColumn<std::optional<SettingsCommand>>("screenRecording");
        QTest::addColumn<std::optional<SettingsCommand>>("accessibility");
        const SettingsCommand gnomeSharing{"gnome-control-center", {"sharing"}};
        const SettingsCommand gnomePrivacy{"gnome-control-center", {"privacy"}};
        QTest::newRow("GNOME") << "GNOME" << std::optional(gnomeSharing) << std::optional(gnomePrivacy);
        QTest::newRow("GNOME in a list") << "ubuntu:GNOME" << std::optional(gnomeSharing) << std::optional(gnomePrivacy);
        QTest::newRow("KDE") << "KDE" << std::optional(SettingsCommand{"systemsettings", {"kcm_app-permissions"}})
                             << std::optional(SettingsCommand{"systemsettings", {"kcm_access"}});
        QTest::newRow("unknown desktop") << "XFCE" << std::optional<SettingsCommand>()
                                         << std::optional<SettingsCommand>();
        QTest::newRow("no desktop named") << "" << std::optional<SettingsCommand>() << std::optional<SettingsCommand>();
        // Names are compared as whole entries of a colon-separated list. "ubuntu:GNOME" contains
        // the entry GNOME, while this text is one entry that equals no known name.
        QTest::newRow("look-alike name") << "GNOME;rm -rf" << std::optional<SettingsCommand>()
                                         << std::optional<SettingsCommand>();
    }
    void privacyPagesOfKnownDesktops() {
        QFETCH(QString, desktops);
        QFETCH(std::optional<SettingsCommand>, screenRecording);
        QFETCH(std::optional<SettingsCommand>, accessibility);
        QCOMPARE(privacySettingsCommand(PrivacyPane::ScreenRecording, desktops), screenRecording);
        QCOMPARE(privacySettingsCommand(PrivacyPane::Accessibility, desktops), accessibility);

        // Set before the rig exists, so the menu finds it at whatever point it looks, and unset at
        // the end because the environment is shared by the whole process.
        qputenv("XDG_CURRENT_DESKTOP", desktops.toUtf8());
        MenuRig rig;
        rig.item(QStringLiteral("Screen Recording Permissions"))->trigger();
        rig.item(QStringLiteral("Accessibility Permissions"))->trigger();
        QList<QStringList> expected;
        // A pane without a command adds nothing, so for an unknown desktop the launcher must have
        // recorded no start at all.
        for (const auto &command : {screenRecording, accessibility}) {
            if (command)
                expected.append(QStringList{command->program} + command->arguments);
        }
        QCOMPARE(rig.launcher.started, expected);
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
};

QTEST_MAIN(TrayMenuTest)
#include "tst_tray_menu.moc"
