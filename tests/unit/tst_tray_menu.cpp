/*
 * Checks the tray menu in its two forms: exported to a host that draws it, or popped up by the
 * program itself. MenuRig adds a TrayMenu to the services that UiRig provides. Its lookup helpers
 * first let the event loop turn, because a changed history, setting or capture state rebuilds the
 * menu only then, and a rebuild replaces the actions; tests therefore look items up by title again
 * after a change. layout() flattens the menu into strings, which are compared with lists put
 * together from the constants below.
 */
#include "platform/ProgramLauncher.h"
#include "support/UiRig.h"
#include "ui/HistoryText.h"
#include "ui/TrayMenu.h"
#include "ui/PrivacySettings.h"

#include <QLabel>
#include <QWidgetAction>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

Q_DECLARE_METATYPE(std::optional<inklift::SettingsCommand>)

namespace {

// Exported shows a capture as a plain item followed by a submenu with its commands, Popup as one
// two-line widget. Only Popup writes key equivalents into the titles.
enum class Form { Popup, Exported };

struct MenuRig : UiRig {
    explicit MenuRig(Form form = Form::Exported) { menu.setExportedToHost(form == Form::Exported); }

    RecordingLauncher launcher;
    // Members are built in the order declared, so launcher has to stand before the menu that takes
    // it; it is also destroyed after the menu.
    TrayMenu menu{capture, settings, shortcuts, updates, launcher, imageFileChooser};

    // One line per item: "---" for a separator, "~" before a disabled item, a key equivalent after
    // " | ", "> " and the submenu's items for a submenu, "[row] " before a two-line row's preview.
    QStringList layout() {
        settle();
        QStringList lines;
        for (QAction *action : menu.actions()) {
            if (action->isSeparator()) {
                lines << QStringLiteral("---");
            } else if (action->menu()) {
                QStringList items;
                for (QAction *item : action->menu()->actions())
                    items << item->text();
                lines << QStringLiteral("> ") + items.join(QLatin1Char('|'));
            } else if (auto *row = qobject_cast<QWidgetAction *>(action)) {
                lines << QStringLiteral("[row] ") + row->defaultWidget()
                                                        ->findChild<QLabel *>(QStringLiteral("recentCapturePreview"))
                                                        ->text();
            } else {
                // text() returns a copy, so the replacement leaves the action alone: "Quit
                // Inklift\tCtrl+Q" is listed as "Quit Inklift | Ctrl+Q".
                lines << (action->isEnabled() ? QString() : QStringLiteral("~")) +
                             action->text().replace(QLatin1Char('\t'), QStringLiteral(" | "));
            }
        }
        return lines;
    }
    // The item whose title (before any key equivalent) is `text`.
    QAction *item(const QString &text) {
        settle();
        for (QAction *action : menu.actions()) {
            // The comparison is exact, so a title with an ampersand has to be given with it
            // doubled. The pointer returned lasts only until the next rebuild. Null means there is
            // no such item, which some tests use to check that one is absent.
            if (action->text().section(QLatin1Char('\t'), 0, 0) == text)
                return action;
        }
        return nullptr;
    }
    // The submenu of the recent row at `row` (0 = newest).
    QMenu *rowMenu(int row) {
        settle();
        int seen = 0;
        for (QAction *action : menu.actions()) {
            // seen goes up only for actions that have a submenu, so this suits the Exported form,
            // where the submenus belong to captures; Popup rows are widgets and are passed over.
            if (action->menu() && seen++ == row)
                return action->menu();
        }
        return nullptr;
    }
    QWidget *rowWidget(int row) {
        settle();
        const auto rows = menu.findChildren<QWidget *>(QStringLiteral("recentCaptureRow"));
        return row < rows.size() ? rows.at(row) : nullptr;
    }
    // A key press in the open menu, as the desktop delivers it.
    void press(quint32 keysym, Qt::KeyboardModifiers modifiers, int key) {
        // The desktop's key symbol travels as the event's native virtual key, next to the Qt key.
        // sendEvent delivers the event before it returns, so a test can check the menu's
        // visibility on the next line.
        QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, keysym, 0);
        QApplication::sendEvent(&menu, &event);
    }
};

const QStringList kTop = {"Capture Text", "~Capture Same Area", "---"};
// Filling the history does not set the current text, so Show Captured Text stays disabled in the
// expected layouts with entries too.
const QStringList kCommands = {"~Show Captured Text", "Extract from Image...", "Extract from Clipboard", "---"};
const QStringList kBottom = {"Settings", "Quit Inklift"};
const QString kRowCommands = QStringLiteral("> Copy|Delete");

QStringList recentRows(int newest, int count, Form form = Form::Exported) {
    QStringList rows;
    // Counts down from the newest: recentRows(6, 5) lists entry 6 to entry 2, as ten lines in the
    // Exported form and five in the Popup form.
    for (int i = newest; i > newest - count; --i) {
        if (form == Form::Popup)
            rows << QStringLiteral("[row] entry %1").arg(i);
        else
            rows << QStringLiteral("entry %1").arg(i) << kRowCommands;
    }
    return rows;
}

}  // namespace

class TrayMenuTest : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheHistory_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("exported");
        QTest::addColumn<QStringList>("expected");
        const QStringList recent = {"~Recent Captures"};
        const QStringList clear = {"Clear History", "---"};
        QTest::newRow("empty history") << 0 << true << kTop + kCommands + kBottom;
        QTest::newRow("five entries, no View All")
            << 5 << true << kTop + recent + recentRows(5, 5) + QStringList{"---"} + kCommands + clear + kBottom;
        QTest::newRow("six entries: five newest and the total")
            << 6 << true
            << kTop + recent + recentRows(6, 5) + QStringList{"View All (6)", "---"} + kCommands + clear + kBottom;

        // Popped up here: one row per capture, and the key equivalents.
        const QStringList top = {"Capture Text | Super+Shift+C", "~Capture Same Area", "---"};
        const QStringList bottom = {"Settings", "Quit Inklift | Ctrl+Q"};
        QTest::newRow("popup, empty history") << 0 << false << top + kCommands + bottom;
        QTest::newRow("popup, six entries")
            << 6 << false
            << top + recent + recentRows(6, 5, Form::Popup) + QStringList{"View All (6)", "---"} + kCommands + clear +
                   bottom;
    }
    void layoutFollowsTheHistory() {
        QFETCH(int, entries);
        QFETCH(bool, exported);
        QFETCH(QStringList, expected);
        MenuRig rig(exported ? Form::Exported : Form::Popup);
        rig.addEntries(entries);
        QCOMPARE(rig.layout(), expected);
    }

    void rowShowsPreviewAndTimeAndCopiesTheWholeText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const QString fifty(50, QLatin1Char('x'));
        QTest::newRow("50 characters shown whole") << fifty << fifty;
        QTest::newRow("51 characters cut to 50") << fifty + "y" << fifty + "...";
        // It takes four UTF-16 units, so a cut after 50 units would fall inside it.
        const QString thumbs = QStringLiteral("👍🏽");  // two code points, one character
        QTest::newRow("emoji as the 50th character is kept whole")
            << QString(49, QLatin1Char('a')) + thumbs + "tail" << QString(49, QLatin1Char('a')) + thumbs + "...";
        const QString accented = QStringLiteral("e\u0301");  // e + combining acute
        // Each pair is two UTF-16 units, so the string has a size of 100 and still counts as 50:
        // the limit applies to what a reader sees as characters.
        QTest::newRow("combining marks count once") << accented.repeated(50) << accented.repeated(50);
        // Qt reads a single & in an action's text as a mnemonic mark and a tab as the start of the
        // key equivalent, so the title doubles the one and turns the other into a space.
        QTest::newRow("ampersand and tab stay literal") << "Tom & Jerry\tco" << "Tom && Jerry co";
    }
    void rowShowsPreviewAndTimeAndCopiesTheWholeText() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        const DefaultLocale german(QStringLiteral("de_DE"));
        MenuRig rig;
        rig.capture.addToHistory(text);
        QAction *row = rig.item(title);
        QVERIFY(row);
        // In the Exported form the time is the title of the submenu that follows the capture's
        // item. The fixed pattern is the short form of the de_DE locale chosen above.
        QCOMPARE(rig.rowMenu(0)->title(),
                 rig.capture.captureHistory().first().timestamp.toString(QStringLiteral("dd.MM.yy HH:mm")));
        row->trigger();
        QCOMPARE(rig.clipboard.text, text);
        rig.clipboard.text.clear();
        rig.rowMenu(0)->actions().at(0)->trigger();  // "Copy"
        QCOMPARE(rig.clipboard.text, text);
        // Copying from the history neither adds a second entry nor makes the text the current one.
        QCOMPARE(rig.capture.captureHistory().size(), 1);
        QVERIFY(rig.capture.capturedText().isEmpty());
    }

    void deleteRemovesOnlyItsEntryAndTheNextMovesUp() {
        MenuRig rig;
        rig.addEntries(6);
        rig.rowMenu(1)->actions().at(1)->trigger();  // "Delete" on "entry 5"
        // Four lines precede the rows, three of kTop and the heading, and five captures take two
        // lines each. With entry 5 deleted, entry 1 moves into view, which gives 6, 4, 3, 2, 1.
        QCOMPARE(rig.layout().mid(4, 10), recentRows(6, 1) + recentRows(4, 4));
        QVERIFY(!rig.item(QStringLiteral("View All (5)")));
    }

    void clearHistoryRemovesTheSectionsAndKeepsTheCurrentText() {
        MenuRig rig;
        rig.addEntries(3);
        rig.capture.setCapturedText(QStringLiteral("entry 3"));
        rig.item(QStringLiteral("Clear History"))->trigger();
        QStringList expected = kTop + kCommands + kBottom;
        // Index 3 is the first line after kTop's three. It loses its "~" because the current text
        // outlives the history.
        expected[3] = QStringLiteral("Show Captured Text");
        QCOMPARE(rig.layout(), expected);
    }

    void enabledStatesFollowCaptureAndCurrentText() {
        MenuRig rig;
        rig.grabber.screenImage = QImage(800, 600, QImage::Format_RGB32);
        QVERIFY(rig.item(QStringLiteral("Capture Text"))->isEnabled());
        rig.item(QStringLiteral("Capture Text"))->trigger();
        QTRY_VERIFY(rig.capture.isCapturing());
        QVERIFY(!rig.item(QStringLiteral("Capture Text"))->isEnabled());
        rig.capture.closeSelectionWindow();
        QTRY_VERIFY(!rig.capture.isCapturing());
        QVERIFY(rig.item(QStringLiteral("Capture Text"))->isEnabled());

        // "Capture Same Area" waits for a first captured rectangle, and for the run that reads it.
        const auto sameArea = [&rig] { return rig.item(QStringLiteral("Capture Same Area")); };
        // The selection opened above was closed without a rectangle, so there is still no area to
        // repeat.
        QVERIFY(!sameArea()->isEnabled());
        rig.item(QStringLiteral("Capture Text"))->trigger();
        QTRY_VERIFY(rig.capture.selectionWindow());
        rig.capture.captureScreenArea(QRectF(10, 10, 100, 40));
        QTRY_VERIFY(!rig.capture.isCapturing());
        QVERIFY(sameArea()->isEnabled());
        sameArea()->trigger();
        QTRY_COMPARE(rig.engine.images.size(), 2);
        rig.item(QStringLiteral("Capture Text"))->trigger();
        QTRY_VERIFY(rig.capture.selectionWindow());
        // Disabled while another selection is open. Closing that one without a new rectangle
        // leaves the earlier one in place, so the item comes back.
        QVERIFY(!sameArea()->isEnabled());
        rig.capture.closeSelectionWindow();
        QTRY_VERIFY(!rig.capture.isCapturing());
        QVERIFY(sameArea()->isEnabled());

        QVERIFY(!rig.item(QStringLiteral("Show Captured Text"))->isEnabled());
        rig.capture.setCapturedText(QStringLiteral("Invoice"));
        QVERIFY(rig.item(QStringLiteral("Show Captured Text"))->isEnabled());
        rig.capture.setCapturedText(QString());
        QVERIFY(!rig.item(QStringLiteral("Show Captured Text"))->isEnabled());
    }

    // The key equivalent follows the stored shortcut while it is registered; a host that draws the
    // menu itself gets the two key equivalents with their items, not in their titles.
    void captureItemShowsTheRegisteredShortcut() {
        MenuRig rig(Form::Popup);
        const auto title = [&rig] { return rig.item(QStringLiteral("Capture Text"))->text(); };
        QCOMPARE(title(), QStringLiteral("Capture Text\tSuper+Shift+C"));
        // Command is shown as Super and Option as Alt, and the key in upper case. The new shortcut
        // is registered before title() is read, because the title shows only a registered one.
        rig.settings.setCaptureShortcut({QStringLiteral("k"), ShortcutModifier::Command | ShortcutModifier::Option});
        rig.shortcuts.registerGlobalShortcut();
        QCOMPARE(title(), QStringLiteral("Capture Text\tSuper+Alt+K"));
        rig.settings.setCaptureShortcut({QStringLiteral("o"), ShortcutModifier::Control | ShortcutModifier::Option});
        rig.shortcuts.registerGlobalShortcut();
        QCOMPARE(title(), QStringLiteral("Capture Text\tCtrl+Alt+O"));

        // The failure stays set until it is reset below. The capture item then loses its key
        // equivalent, while Quit keeps Ctrl+Q, which does not depend on the global shortcut.
        rig.hotKeys.registrationFailure = HotKeyFailure{HotKeyFailure::Kind::Taken, QStringLiteral("is already taken by another program")};
        rig.settings.setCaptureShortcut({QStringLiteral("1"), ShortcutModifier::Shift | ShortcutModifier::Control});
        rig.shortcuts.registerGlobalShortcut();
        QCOMPARE(title(), QStringLiteral("Capture Text"));
        QCOMPARE(rig.item(QStringLiteral("Quit Inklift"))->text(), QStringLiteral("Quit Inklift\tCtrl+Q"));

        rig.hotKeys.registrationFailure.reset();
        // Registering again without storing anything brings the key equivalent back, so the failed
        // attempt left the stored shortcut as it was.
        rig.shortcuts.registerGlobalShortcut();
        QCOMPARE(title(), QStringLiteral("Capture Text\tCtrl+Shift+1"));
        rig.menu.setExportedToHost(true);
        QCOMPARE(title(), QStringLiteral("Capture Text"));
        QCOMPARE(rig.item(QStringLiteral("Quit Inklift"))->text(), QStringLiteral("Quit Inklift"));
        QCOMPARE(rig.item(QStringLiteral("Capture Text"))->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_1));
        QCOMPARE(rig.item(QStringLiteral("Quit Inklift"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        for (QAction *action : rig.menu.actions()) {
            if (action->text() != QLatin1String("Capture Text") && action->text() != QLatin1String("Quit Inklift"))
                QVERIFY(action->shortcut().isEmpty());
        }
        rig.hotKeys.registrationFailure = HotKeyFailure{HotKeyFailure::Kind::Taken, QStringLiteral("is already taken by another program")};
        rig.shortcuts.registerGlobalShortcut();
        QVERIFY(rig.item(QStringLiteral("Capture Text"))->shortcut().isEmpty());
    }

    // The key equivalents shown act while the menu is open, and close it as a click would.
    void keyEquivalentsActWhileTheMenuIsOpen() {
        // Key symbols of these letters equal their character codes: 0x43 is a capital C, as Shift
        // is held with it, and 0x71 a small q.
        constexpr quint32 kKeysymC = 0x43, kKeysymQ = 0x71;
        MenuRig rig(Form::Popup);
        rig.grabber.screenImage = QImage(800, 600, QImage::Format_RGB32);
        // This spy is bound to the present action and hears nothing once a rebuild has replaced
        // it, so a second one is made before Ctrl+Q is pressed.
        QSignalSpy quit(rig.item(QStringLiteral("Quit Inklift")), &QAction::triggered);
        rig.menu.popup(QPoint(10, 10));
        QVERIFY(rig.menu.isVisible());
        rig.press(kKeysymC, Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C);  // not the shortcut
        QVERIFY(rig.menu.isVisible());
        // The Super key reaches Qt as MetaModifier, so this press matches Super+Shift+C and the
        // one with Ctrl does not.
        rig.press(kKeysymC, Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_C);
        QVERIFY(!rig.menu.isVisible());
        QTRY_VERIFY(rig.capture.isCapturing());
        QCOMPARE(quit.count(), 0);
        rig.capture.closeSelectionWindow();
        QTRY_VERIFY(!rig.capture.isCapturing());

        // A shortcut that is not registered does nothing here either.
        rig.hotKeys.registrationFailure = HotKeyFailure{HotKeyFailure::Kind::Taken, QStringLiteral("is already taken by another program")};
        rig.shortcuts.registerGlobalShortcut();
        settle();
        rig.menu.popup(QPoint(10, 10));
        rig.press(kKeysymC, Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_C);
        settle();
        QVERIFY(!rig.capture.isCapturing());

        QSignalSpy quitNow(rig.item(QStringLiteral("Quit Inklift")), &QAction::triggered);
        rig.press(kKeysymQ, Qt::ControlModifier, Qt::Key_Q);
        QCOMPARE(quitNow.count(), 1);
        QVERIFY(!rig.menu.isVisible());
    }

    void popupRowShowsThePreviewAboveItsTimeInTheSecondaryColour() {
        const DefaultLocale german(QStringLiteral("de_DE"));
        MenuRig rig(Form::Popup);
        rig.capture.addToHistory(QStringLiteral("first line\nsecond\tline\nthird line"));
        QWidget *row = rig.rowWidget(0);
        QVERIFY(row);
        row->adjustSize();
        const auto *preview = row->findChild<QLabel *>(QStringLiteral("recentCapturePreview"));
        const auto *time = row->findChild<QLabel *>(QStringLiteral("recentCaptureTime"));
        QCOMPARE(preview->text(), QStringLiteral("first line\nsecond line"));
        // Plain text keeps a capture that contains something like "<b>" from being drawn as
        // markup.
        QCOMPARE(preview->textFormat(), Qt::PlainText);
        QCOMPARE(time->text(),
                 rig.capture.captureHistory().first().timestamp.toString(QStringLiteral("dd.MM.yy HH:mm")));
        QVERIFY(time->geometry().top() >= preview->geometry().bottom());
        const QColor previewColour = preview->palette().color(QPalette::WindowText);
        const QColor timeColour = time->palette().color(QPalette::WindowText);
        const QColor background = rig.menu.palette().color(QPalette::Window);
        // The time has to be closer in lightness to the background than the preview is. Comparing
        // distances works for light and dark palettes alike.
        QVERIFY(std::abs(timeColour.lightness() - background.lightness()) <
                std::abs(previewColour.lightness() - background.lightness()));

        // The top section's three actions and the heading come first, which puts the newest
        // capture at index 4.
        auto *action = qobject_cast<QWidgetAction *>(rig.menu.actions().at(4));
        QVERIFY(action && action->defaultWidget() == row);
        action->trigger();
        QCOMPARE(rig.clipboard.text, QStringLiteral("first line\nsecond\tline\nthird line"));
    }

    // A capture's date and time in the locale's short forms, without seconds, also where the short
    // time form has them (the C locale's).
    void captureTimesHaveNoSeconds_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("C") << "C" << "18 Dec 2026 20:37";
        QTest::newRow("en_US") << "en_US" << "12/18/26 8:37 PM";
        QTest::newRow("de_DE") << "de_DE" << "18.12.26 20:37";
        // The Finnish form parts hours and minutes with a full stop, so the seconds cannot be
        // found by looking for colons alone.
        QTest::newRow("fi_FI") << "fi_FI" << "18.12.2026 20.37";
    }
    void captureTimesHaveNoSeconds() {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        const DefaultLocale chosen(locale);
        // The 45 seconds are dropped and not rounded: the time stays 20:37.
        QCOMPARE(historyTimestamp(QDateTime(QDate(2026, 12, 18), QTime(20, 37, 45))), shown);
    }

    // Every input's change reaches the menu once the event loop turns, and also when the menu is
    // about to show before it has.
    void rebuildsOnEveryInputChange() {
        MenuRig rig;
        const auto rebuiltAfter = [&rig](const std::function<void()> &change) {
            // A rebuild deletes the old actions, which clears this QPointer. item() settles first,
            // so a rebuild still due from an earlier change is not counted for this one.
            QPointer<QAction> before = rig.item(QStringLiteral("Capture Text"));
            change();
            settle();
            return before.isNull();
        };
        QVERIFY(rebuiltAfter([&] { rig.capture.setCapturedText(QStringLiteral("a")); }));
        QVERIFY(rebuiltAfter([&] { rig.capture.addToHistory(QStringLiteral("a")); }));
        QVERIFY(rebuiltAfter([&] { rig.settings.setCaptureShortcut(KeyboardShortcut::defaultCapture()); }));
        // No capture runs here: the signal alone has to bring about the rebuild.
        QVERIFY(rebuiltAfter([&] { emit rig.capture.isCapturingChanged(); }));
        QVERIFY(rebuiltAfter([&] { emit rig.updates.updateAvailableChanged(); }));
        // The counterpart: turning the event loop without a change must leave the actions alone,
        // or the checks above would prove nothing.
        QVERIFY(!rebuiltAfter([] {}));

        rig.capture.addToHistory(QStringLiteral("fresh"));
        // The actions are read straight from the menu below, because item() would turn the event
        // loop first and so hide a menu that is out of date when it shows.
        emit rig.menu.aboutToShow();
        QVERIFY(std::any_of(rig.menu.actions().cbegin(), rig.menu.actions().cend(),
                            [](QAction *action) { return action->text() == QLatin1String("fresh"); }));
    }

    // A found update marks the Settings item and changes nothing else.
    void settingsItemIsMarkedWhileAnUpdateIsAvailable() {
        MenuRig rig;
        rig.addEntries(2);
        const QStringList layout = rig.layout();
        const qint64 plainIcon = rig.item(QStringLiteral("Settings"))->icon().cacheKey();
        rig.feed.body = LocalFeedServer::feedOf(QStringLiteral("2.0"), QString(), false);
        rig.updates.checkForUpdates(true);
        QTRY_VERIFY(rig.updates.updateAvailable());
        QCOMPARE(rig.layout(), layout);
        const QImage marked = rig.item(QStringLiteral("Settings"))->icon().pixmap(32).toImage();
        QVERIFY(rig.item(QStringLiteral("Settings"))->icon().cacheKey() != plainIcon);
        // A point near the lower right corner of the 32-pixel icon, where the mark has to show as
        // a strong green with little red.
        const QColor corner = marked.pixelColor(26, 26);
        QVERIFY2(corner.green() > 150 && corner.red() < 120, qPrintable(corner.name()));
    }

    void itemsRequestTheirWindows_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("request");
        QTest::newRow("View All") << "View All (6)" << "history";
        QTest::newRow("Show Captured Text") << "Show Captured Text" << "text";
        QTest::newRow("Settings") << "Settings" << "settings";
        QTest::newRow("Extract from Clipboard") << "Extract from Clipboard" << "clipboard";
    }
    void itemsRequestTheirWindows() {
        QFETCH(QString, item);
        QFETCH(QString, request);
        MenuRig rig;
        QSignalSpy showText(&rig.menu, &TrayMenu::showTextRequested);
        QSignalSpy showHistory(&rig.menu, &TrayMenu::showHistoryRequested);
        QSignalSpy settings(&rig.menu, &TrayMenu::settingsRequested);
        QSignalSpy clipboard(&rig.menu, &TrayMenu::extractFromClipboardRequested);
        // Six entries make "View All (6)" appear, and the current text enables Show Captured Text;
        // trigger() does nothing on a disabled action.
        rig.addEntries(6);
        rig.capture.setCapturedText(QStringLiteral("entry 6"));
        rig.item(item)->trigger();
        // The four spies are all checked for each item, so one that asks for its own window and
        // for another as well would fail.
        QCOMPARE(showText.count(), request == QLatin1String("text") ? 1 : 0);
        QCOMPARE(showHistory.count(), request == QLatin1String("history") ? 1 : 0);
        QCOMPARE(settings.count(), request == QLatin1String("settings") ? 1 : 0);
        QCOMPARE(clipboard.count(), request == QLatin1String("clipboard") ? 1 : 0);
    }

    void privacyPagesOfKnownDesktops_data() {
        QTest::addColumn<QString>("desktops");
        QTest::addColumn<std::optional<SettingsCommand>>("screenRecording");
        QTest::addColumn<std::optional<SettingsCommand>>("accessibility");
        const SettingsCommand gnomeSharing{"gnome-control-center", {"sharing"}};
        const SettingsCommand gnomePrivacy{"gnome-control-center", {"privacy"}};
        QTest::newRow("GNOME") << "GNOME" << std::optional(gnomeSharing) << std::optional(gnomePrivacy);
        // XDG_CURRENT_DESKTOP is a list parted by colons, and an entry counts only as a whole
        // name: "ubuntu:GNOME" is known, the look-alike below is not.
        QTest::newRow("GNOME in a list") << "ubuntu:GNOME" << std::optional(gnomeSharing) << std::optional(gnomePrivacy);
        QTest::newRow("KDE") << "KDE" << std::optional(SettingsCommand{"systemsettings", {"kcm_app-permissions"}})
                             << std::optional(SettingsCommand{"systemsettings", {"kcm_access"}});
        QTest::newRow("unknown desktop") << "XFCE" << std::optional<SettingsCommand>()
                                         << std::optional<SettingsCommand>();
        QTest::newRow("no desktop named") << "" << std::optional<SettingsCommand>() << std::optional<SettingsCommand>();
        QTest::newRow("look-alike name") << "GNOME;rm -rf" << std::optional<SettingsCommand>()
                                         << std::optional<SettingsCommand>();
    }
    // The two items are there only where their page would open: a known desktop whose settings
    // program is installed.
    void privacyPagesOfKnownDesktops() {
        QFETCH(QString, desktops);
        QFETCH(std::optional<SettingsCommand>, screenRecording);
        QFETCH(std::optional<SettingsCommand>, accessibility);
        QCOMPARE(privacySettingsCommand(PrivacyPane::ScreenRecording, desktops), screenRecording);
        QCOMPARE(privacySettingsCommand(PrivacyPane::Accessibility, desktops), accessibility);

        qputenv("XDG_CURRENT_DESKTOP", desktops.toUtf8());
        MenuRig rig;
        // The launcher has no program installed yet, so both items must be missing even on a known
        // desktop.
        QVERIFY(!rig.item(QStringLiteral("Screen Recording Permissions")));
        QVERIFY(!rig.item(QStringLiteral("Accessibility Permissions")));
        QCOMPARE(rig.layout().mid(rig.layout().size() - 2), kBottom);

        rig.launcher.installed = {QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")};
        // Nothing tells the menu that a program was installed, so the test asks for the rebuild
        // itself.
        rig.menu.rebuild();
        QList<QStringList> expected;
        for (const auto &[command, title] : {std::pair(screenRecording, "Screen Recording Permissions"),
                                             std::pair(accessibility, "Accessibility Permissions")}) {
            QCOMPARE(rig.item(QLatin1String(title)) != nullptr, command.has_value());
            if (!command)
                continue;
            rig.item(QLatin1String(title))->trigger();
            // The launcher records a program and its arguments as one list: on GNOME,
            // gnome-control-center with sharing and then with privacy. On an unknown desktop both
            // passes are skipped and the list stays empty.
            expected.append(QStringList{command->program} + command->arguments);
        }
        QCOMPARE(rig.launcher.started, expected);
        // The variable belongs to the whole process, so it is removed before the next data row or
        // test.
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
};

QTEST_MAIN(TrayMenuTest)
#include "tst_tray_menu.moc"
