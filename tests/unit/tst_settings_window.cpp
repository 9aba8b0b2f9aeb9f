/*
 * Drives a real SettingsWindow with clicks, keys and wheel events and checks the binding both
 * ways: a control changes SettingsManager and through it the store, and a change made elsewhere
 * shows in the controls. UiRig supplies the objects behind the window, such as the store, the
 * sound output and the update feed, and SettingsRig adds the window and ways to find its controls.
 * Settings take effect within the call, so they are checked right after a click. Update checks are
 * answered from the event loop, so those tests wait for them.
 */
#include "core/BuildInfo.h"
#include "hotkey/GlobalShortcutManager.h"
#include "ui/SettingsWindow.h"
#include "ui/BusySpinner.h"
#include "support/UiRig.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

// The window works on objects that live in the base class. As a member of the derived struct it is
// destroyed before them, so it doesn't outlive what it refers to.
struct SettingsRig : UiRig {
    // Null until open is called or a test fills it in; the finders below go through it without a
    // check, so the window comes first.
    std::unique_ptr<SettingsWindow> window;

    // Anything that has to be in place when the window is built, such as a missing notification
    // service, must be set before this call. Calling it again builds a new window and then drops
    // the old one, so pointers to the old controls are no longer valid.
    SettingsWindow &open() {
        window = std::make_unique<SettingsWindow>(settings, shortcuts, sound, updates, autostart, notifications);
        window->show();
        QApplication::setActiveWindow(window.get());
        return *window;
    }
    // Finds a control by its object name and type, and gives nullptr if either doesn't match. The
    // names are thus an agreement between the window and these tests.
    template <typename T>
    T *child(const QString &name) {
        return window->findChild<T *>(name);
    }
    // Goes by the text the user reads, so rewording a check box means changing the tests too. No
    // match gives nullptr.
    QCheckBox *toggle(const QString &title) {
        for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
            if (box->text() == title)
                return box;
        }
        return nullptr;
    }
    // Sees push buttons only; the languages button is a QToolButton and is found by object name.
    QPushButton *button(const QString &title) {
        for (QPushButton *candidate : window->findChildren<QPushButton *>()) {
            if (candidate->text() == title)
                return candidate;
        }
        return nullptr;
    }
    // isVisibleTo asks whether the box would show if the window did, so the answer doesn't depend
    // on the window system having put the window on screen.
    bool updateBoxShown() { return child<QWidget>(QStringLiteral("updateBox"))->isVisibleTo(window.get()); }
};

}  // namespace

// The tests that show a window build their own rig, so stores, feeds and windows are fresh in each
// of them. Environment variables are the exception: they belong to the process.
class SettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Repeats the defaults that SettingsManager has for an empty store, this time as the user sees
    // them, along with the parts that have nothing to show yet.
    void firstOpeningShowsTheDefaults() {
        SettingsRig rig;
        rig.open();
        QVERIFY(rig.toggle(QStringLiteral("Play sound effects"))->isChecked());
        QVERIFY(rig.toggle(QStringLiteral("Automatically copy to clipboard"))->isChecked());
        QCOMPARE(rig.child<QComboBox>(QStringLiteral("historyLimit"))->currentText(), QStringLiteral("50"));
        auto *sounds = rig.child<QComboBox>(QStringLiteral("successSound"));
        QCOMPARE(sounds->currentText(), QStringLiteral("Hero"));
        QStringList listed;
        // The entries are collected in order and compared as a list, so a sound that is missing,
        // extra or out of place fails.
        for (int i = 0; i < sounds->count(); ++i)
            listed << sounds->itemText(i);
        QCOMPARE(listed, SettingsManager::availableSounds());
        QVERIFY(rig.toggle(QStringLiteral("Show a notification after capture"))->isChecked());
        QVERIFY(rig.toggle(QStringLiteral("Read QR codes and barcodes"))->isChecked());
        auto *lineBreaks = rig.child<QComboBox>(QStringLiteral("lineBreaks"));
        QCOMPARE(lineBreaks->currentText(), QStringLiteral("As on screen"));
        QCOMPARE(lineBreaks->count(), 2);
        QCOMPARE(lineBreaks->itemText(1), QStringLiteral("Join the lines of a paragraph"));
        QVERIFY(!rig.toggle(QStringLiteral("Start Inklift at login"))->isChecked());
        QVERIFY(!rig.updateBoxShown());
        // The expected text is put together from the build's own numbers, so a new release doesn't
        // break the test; the fixed example below checks the format by itself.
        const BuildInfo build = BuildInfo::current();
        QCOMPARE(rig.child<QLabel>(QStringLiteral("versionText"))->text(),
                 QStringLiteral("Inklift v%1 (%2)").arg(build.shortVersion, build.build));
        QCOMPARE(SettingsWindow::versionText(QStringLiteral("1.2"), QStringLiteral("15")),
                 QStringLiteral("Inklift v1.2 (15)"));
    }

    // At the size hint it has before it is first shown, the whole page shows, down to "Done",
    // without scrolling.
    void opensTallEnoughForItsContent() {
        // Doesn't use open, which shows the window at once: the size hint has to be applied before
        // the first showing.
        SettingsRig rig;
        rig.window = std::make_unique<SettingsWindow>(rig.settings, rig.shortcuts, rig.sound, rig.updates, rig.autostart,
                                                      rig.notifications);
        rig.window->resize(rig.window->sizeHint());
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        QVERIFY(rig.window->width() >= 450);
        auto *scroll = rig.child<QScrollArea>(QStringLiteral("settingsScroll"));
        // The scroll range is settled by layout events after the window appears, so the check is
        // repeated until it holds. A maximum of 0 means there is nothing to scroll.
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QPushButton *done = rig.button(QStringLiteral("Done"));
        // The button's corner is translated into the viewport's coordinates, because its own
        // position is relative to its parent. The whole rectangle has to lie inside, not just its
        // top edge.
        const QRect doneInViewport(done->mapTo(scroll->viewport(), QPoint(0, 0)), done->size());
        QVERIFY(scroll->viewport()->rect().contains(doneInViewport));
        // ... and not much more: "Done" is near the bottom, not above an empty band.
        const int belowDone = rig.window->height() - done->mapTo(rig.window.get(), done->rect().bottomLeft()).y();
        QVERIFY2(belowDone < 40, qPrintable(QString::number(belowDone)));
    }

    // One wheel notch over a picker scrolls the page and leaves the picker and its setting alone.
    void theWheelOverAPickerScrollsThePage_data() {
        QTest::addColumn<QString>("picker");
        QTest::newRow("History limit") << "historyLimit";
        QTest::newRow("Success sound") << "successSound";
    }
    void theWheelOverAPickerScrollsThePage() {
        QFETCH(QString, picker);
        SettingsRig rig;
        rig.open();
        // Far lower than the content, so that the page has something to scroll; at its natural
        // height the wheel would have nothing to move.
        rig.window->resize(450, 250);
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        auto *scroll = rig.child<QScrollArea>(QStringLiteral("settingsScroll"));
        auto *box = rig.child<QComboBox>(picker);
        // The page may scroll to bring the picker into view, so the position to compare with is
        // read after this.
        scroll->ensureWidgetVisible(box);
        const int scrolled = scroll->verticalScrollBar()->value();
        const int index = box->currentIndex();
        const int writes = rig.store.writes;
        // 120 is one notch, and a positive value scrolls up. If the page has already moved down it
        // goes up, and from the very top it goes down, so the notch is never spent against an end.
        const int notch = scrolled > 0 ? 120 : -120;  // towards the end with room to scroll
        const QPointF at = QPointF(box->rect().center());
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Sent straight to the picker, which would normally step to another entry. The page can
        // only move if the picker passes the event on.
        QApplication::sendEvent(box, &wheel);
        QCOMPARE(box->currentIndex(), index);
        // An unchanged index alone would miss a picker that moved and came back; the count of
        // writes would show it.
        QCOMPARE(rig.store.writes, writes);
        QVERIFY(scroll->verticalScrollBar()->value() != scrolled);
        // A picker that took the focus from the wheel could be changed by the next arrow key
        // without the user meaning it.
        QVERIFY(!box->hasFocus());
    }

    // There is no button for applying changes: after each action both the manager and the text in
    // the store are checked, with no event loop running in between.
    void controlsWriteTheirSettingAtOnce() {
        SettingsRig rig;
        rig.open();
        rig.toggle(QStringLiteral("Play sound effects"))->click();
        QCOMPARE(rig.settings.playSoundEffects(), false);
        QCOMPARE(rig.store.values.value(QStringLiteral("playSoundEffects")), QStringLiteral("false"));
        rig.toggle(QStringLiteral("Automatically copy to clipboard"))->click();
        QCOMPARE(rig.settings.autoCopyToClipboard(), false);
        rig.toggle(QStringLiteral("Show a notification after capture"))->click();
        QCOMPARE(rig.settings.showCaptureNotification(), false);
        QCOMPARE(rig.store.values.value(QStringLiteral("showCaptureNotification")), QStringLiteral("false"));
        rig.toggle(QStringLiteral("Read QR codes and barcodes"))->click();
        QCOMPARE(rig.settings.readCodes(), false);
        QCOMPARE(rig.store.values.value(QStringLiteral("readCodes")), QStringLiteral("false"));
        // On a closed picker the Down key chooses the next entry, here from the first to the
        // second of two.
        QTest::keyClick(rig.child<QComboBox>(QStringLiteral("lineBreaks")), Qt::Key_Down);
        QCOMPARE(rig.settings.lineBreaks(), LineBreaks::JoinParagraphLines);
        QCOMPARE(rig.store.values.value(QStringLiteral("lineBreaks")), QStringLiteral("joinParagraphLines"));

        auto *limit = rig.child<QComboBox>(QStringLiteral("historyLimit"));
        // Two steps up from the default of 50 arrive at 10. The manager stores a value at each
        // step, and the last one stands.
        QTest::keyClick(limit, Qt::Key_Up);
        QTest::keyClick(limit, Qt::Key_Up);
        QCOMPARE(rig.settings.historyLimit(), 10);
        QCOMPARE(rig.store.values.value(QStringLiteral("historyLimit")), QStringLiteral("10"));

        // The step goes from the default "Hero" to its neighbour "Morse" in availableSounds.
        QTest::keyClick(rig.child<QComboBox>(QStringLiteral("successSound")), Qt::Key_Down);
        QCOMPARE(rig.settings.successSound(), QStringLiteral("Morse"));
        // Choosing a sound doesn't play it; hearing it is left to the "Play Sound" button.
        QVERIFY(rig.soundOutput.played.isEmpty());
    }

    // The languages menu stays open while languages are ticked; each tick is stored at once, in the
    // order ticked, and unticking the last one (or choosing "Automatic") goes back to Automatic.
    void recognitionLanguagesAreTickedInTheirMenu() {
        // The button's text for Automatic depends on the locale. LANGUAGE, LC_ALL and LC_MESSAGES
        // take precedence over LANG, so they are cleared, and all this happens before the window
        // is built.
        qputenv("LANG", "de_DE.UTF-8");
        qunsetenv("LANGUAGE");
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        SettingsRig rig;
        rig.open();
        auto *button = rig.child<QToolButton>(QStringLiteral("recognitionLanguages"));
        QCOMPARE(button->text(), QStringLiteral("Automatic (Deutsch, English)"));
        QMenu *menu = button->menu();
        // Looks the entry up afresh each time by its text and gives nullptr if there is none.
        const auto item = [menu](const QString &name) {
            for (QAction *action : menu->actions()) {
                if (action->text() == name)
                    return action;
            }
            return static_cast<QAction *>(nullptr);
        };
        QVERIFY(item(QStringLiteral("Automatic"))->isChecked());
        // showMenu returns only once the menu is closed, so the clicks are queued beforehand and
        // run inside the menu's own event loop. The locals captured by reference are still alive
        // then, because the test is waiting in showMenu.
        QTimer::singleShot(0, menu, [&] {
            for (const QString &name : {QStringLiteral("日本語"), QStringLiteral("Русский")}) {
                // A real mouse click is used and not trigger, because a click is what would
                // normally close a menu; that it stays open is the point of the next check.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item(name)).center());
                QVERIFY(menu->isVisible());
            }
            menu->close();
        });
        button->showMenu();  // runs until the menu closes
        // The order is that of the clicks, Japanese before Russian, and the store keeps it as one
        // text with a comma between the codes.
        QCOMPARE(rig.settings.recognitionLanguages(), (QStringList{"ja-JP", "ru-RU"}));
        QCOMPARE(rig.store.values.value(QStringLiteral("recognitionLanguages")), QStringLiteral("ja-JP,ru-RU"));
        QCOMPARE(button->text(), QStringLiteral("日本語, Русский"));
        QVERIFY(!item(QStringLiteral("Automatic"))->isChecked());
        // Triggering a ticked entry unticks it. After the first, Russian is left alone; after the
        // second the list is empty, which means Automatic.
        item(QStringLiteral("日本語"))->trigger();
        item(QStringLiteral("Русский"))->trigger();
        QCOMPARE(rig.settings.recognitionLanguages(), QStringList{});
        QCOMPARE(rig.store.values.value(QStringLiteral("recognitionLanguages")), QString());
        QVERIFY(item(QStringLiteral("Automatic"))->isChecked());
        qunsetenv("LANG");
    }

    // Without a notification service the setting shows off and cannot be changed; it keeps its value.
    void notificationSettingNeedsAService() {
        SettingsRig rig;
        // Set before the window is built, so that it starts out without a service.
        rig.desktopNotifications.available = false;
        rig.open();
        QCheckBox *toggle = rig.toggle(QStringLiteral("Show a notification after capture"));
        QVERIFY(!toggle->isChecked());
        QVERIFY(!toggle->isEnabled());
        // The box shows off while the setting is still at its default, true. Showing it that way
        // must not write false, or notifications would stay off once a service is there.
        QVERIFY(rig.settings.showCaptureNotification());
        QVERIFY(rig.store.values.isEmpty());
    }

    // The toggle writes and removes the real autostart entry, and shows the entry that is there.
    void startAtLoginWritesTheAutostartEntry() {
        SettingsRig rig;
        rig.open();
        QCheckBox *toggle = rig.toggle(QStringLiteral("Start Inklift at login"));
        // The path lies in the rig's own configuration folder, so the test doesn't touch the
        // autostart entry of the person running it.
        const QString entry = rig.configHome.filePath(QStringLiteral("autostart/inklift.desktop"));
        toggle->click();
        QVERIFY(QFile::exists(entry));
        QVERIFY(rig.autostart.startAtLogin());
        toggle->click();
        QVERIFY(!QFile::exists(entry));
        QVERIFY(rig.store.values.isEmpty());  // the entry is the one place the choice lives

        // Written behind the window's back, as another program might do. The second window has to
        // find the entry when it is built, since the store holds nothing about it.
        QVERIFY(rig.autostartEntry.write() == std::nullopt);
        rig.open();
        QVERIFY(rig.toggle(QStringLiteral("Start Inklift at login"))->isChecked());
    }

    // A change the store cannot save: one line at the top says so, until a change is saved again.
    void aChangeThatCannotBeSavedIsSaid() {
        SettingsRig rig;
        rig.open();
        auto *why = rig.child<QLabel>(QStringLiteral("saveFailure"));
        QVERIFY(!why->isVisibleTo(rig.window.get()));
        // From here on the store reports this text for a write, as a full disk would; the window
        // puts it into its own sentence.
        rig.store.failure = QStringLiteral("No space left on device");
        rig.toggle(QStringLiteral("Play sound effects"))->click();
        QVERIFY(why->isVisibleTo(rig.window.get()));
        QCOMPARE(why->text(), QStringLiteral("Changes could not be saved (No space left on device); they hold until "
                                             "Inklift quits."));
        QVERIFY(!rig.toggle(QStringLiteral("Play sound effects"))->isChecked());  // the change holds
        rig.store.failure.reset();
        // The second click turns the sounds on again. Its save succeeds, and that is what removes
        // the line, not the mere end of the obstacle.
        rig.toggle(QStringLiteral("Play sound effects"))->click();
        QVERIFY(!why->isVisibleTo(rig.window.get()));
    }

    // A program path the entry cannot name: the toggle stays off and one line under it says why.
    void startAtLoginSaysWhyItStaysOff() {
        SettingsRig rig;
        // In the command line of a desktop entry a percent sign begins a field code, so this path
        // can't simply be written as it is.
        XdgAutostartEntry entry(rig.configHome.filePath(QStringLiteral("autostart")), QStringLiteral("/opt/100%/inklift"));
        AutostartManager autostart(entry);
        // Built by hand and not with open, because it needs the autostart manager made here in
        // place of the rig's. It is declared after that manager and so is destroyed before it.
        SettingsWindow window(rig.settings, rig.shortcuts, rig.sound, rig.updates, autostart, rig.notifications);
        window.show();
        auto *why = window.findChild<QLabel *>(QStringLiteral("autostartFailure"));
        QVERIFY(!why->isVisibleTo(&window));
        QCheckBox *toggle = window.findChild<QCheckBox *>(QStringLiteral("startAtLogin"));
        toggle->click();
        // The click ticks the box at first; when the entry can't be written, the box has to go
        // back to what is true.
        QVERIFY(!toggle->isChecked());
        QVERIFY(why->isVisibleTo(&window));
        QVERIFY2(why->text().startsWith(QStringLiteral("Could not write the autostart entry: the program's path "
                                                       "/opt/100%/inklift")),
                 qPrintable(why->text()));
    }

    void showsChangesMadeElsewhereAndUnlistedValues() {
        SettingsRig rig;
        rig.open();
        rig.settings.setPlaySoundEffects(false);
        QVERIFY(!rig.toggle(QStringLiteral("Play sound effects"))->isChecked());
        auto *limit = rig.child<QComboBox>(QStringLiteral("historyLimit"));
        rig.settings.setHistoryLimit(25);
        QCOMPARE(limit->currentText(), QStringLiteral("25"));
        // Read after two changes have been made, so that it covers just the two that follow.
        const int writes = rig.store.writes;
        rig.settings.setHistoryLimit(7);
        // 7 is not on the list, so no entry is selected; choosing the nearest one would show a
        // value that isn't in force.
        QCOMPARE(limit->currentIndex(), -1);
        rig.settings.setSuccessSound(QStringLiteral("Nope"));
        QCOMPARE(rig.child<QComboBox>(QStringLiteral("successSound"))->currentIndex(), -1);
        // Two calls, two writes. A picker that answered the change with a write of its own would
        // raise the count further.
        QCOMPARE(rig.store.writes, writes + 2);  // showing them wrote nothing back
        QCOMPARE(rig.settings.historyLimit(), 7);
    }

    void playSoundPreviewsTheChosenSoundEvenWithSoundsOff() {
        SettingsRig rig;
        // Sounds are off, but the button is an explicit request and plays all the same.
        rig.settings.setPlaySoundEffects(false);
        rig.settings.setSuccessSound(QStringLiteral("Glass"));
        rig.open();
        rig.button(QStringLiteral("Play Sound"))->click();
        // The output receives the sound's name on this platform, so "Glass" arrives as
        // "service-login".
        QCOMPARE(rig.soundOutput.played, QStringList{QStringLiteral("service-login")});
        rig.settings.setSuccessSound(QStringLiteral("Nope"));
        rig.button(QStringLiteral("Play Sound"))->click();
        // The unknown name "Nope" plays nothing, not even a substitute: the count stays at the one
        // from before.
        QCOMPARE(rig.soundOutput.played.size(), 1);
    }

    void closeButtonDoneAndTheirKeysClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
        QTest::newRow("Ctrl+Escape") << int(Qt::Key_Escape) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        // The Enter key of the keypad is a key of its own and comes with the keypad modifier, so a
        // shortcut for Ctrl+Return alone doesn't cover it.
        QTest::newRow("Ctrl+Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
        // Key 0 stands for no key at all; the test then clicks the button.
        QTest::newRow("Done") << 0 << 0;
    }
    void closeButtonDoneAndTheirKeysClose() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SettingsRig rig;
        rig.open();
        // Keyboard shortcuts are matched against the active window, so a key sent before the
        // window is active might do nothing.
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        if (key)
            QTest::keyClick(rig.window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            rig.button(QStringLiteral("Done"))->click();
        QTRY_VERIFY(!rig.window->isVisible());
    }

    // While the feed request is outstanding (it is answered on a later turn of the event loop) the
    // button is disabled and the spinner turns; the answer brings both back and, for a newer release, the update box.
    void updatesSectionFollowsTheUpdateManager_data() {
        QTest::addColumn<bool>("isRequired");
        QTest::addColumn<QString>("notes");
        QTest::newRow("required, with notes") << true << "New history panel.";
        QTest::newRow("not required, no notes") << false << "";
    }
    void updatesSectionFollowsTheUpdateManager() {
        QFETCH(bool, isRequired);
        QFETCH(QString, notes);
        SettingsRig rig;
        rig.open();
        auto *check = rig.button(QStringLiteral("Check for Updates"));
        auto *spinner = rig.window->findChild<BusySpinner *>();
        QVERIFY(check->isEnabled());
        QVERIFY(!spinner->isVisibleTo(rig.window.get()));

        // The answer is put in place before the click, since the request goes out at once.
        rig.feed.body = LocalFeedServer::feedOf(QStringLiteral("1.4.0"), notes, isRequired);
        check->click();
        // Can be checked without waiting, because the answer isn't handled until the event loop
        // runs again, and that happens in the waiting checks below.
        QVERIFY(!check->isEnabled());
        QVERIFY(spinner->isVisibleTo(rig.window.get()));
        QTRY_VERIFY(rig.updates.updateAvailable());
        // Waited for separately, so the test doesn't depend on whether the release or the end of
        // the check is announced first.
        QTRY_VERIFY(check->isEnabled());
        QVERIFY(!spinner->isVisibleTo(rig.window.get()));
        QVERIFY(rig.updateBoxShown());
        QCOMPARE(rig.child<QLabel>(QStringLiteral("updateTitle"))->text(), QStringLiteral("Update Available: 1.4.0"));
        // The badge follows the release's own flag, so the second row checks that it stays hidden.
        QCOMPARE(rig.child<QLabel>(QStringLiteral("requiredBadge"))->isVisibleTo(rig.window.get()), isRequired);
        QCOMPARE(rig.child<QLabel>(QStringLiteral("releaseNotes"))->text(), notes);

        rig.button(QStringLiteral("Download Update"))->click();
        // The opener in the rig records the address and the test compares that, so no browser is
        // started.
        QCOMPARE(rig.urlOpener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/download"))});
    }

    // A feed may fill its whole megabyte with one release's version or notes, and may hold
    // direction overrides: the box shows a bounded excerpt, never reversed, and the window grows
    // no wider than for a release with a long paragraph of notes.
    void aHostileReleaseIsShownBoundedAndInOrder_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shownTitle");  // empty: only the bounds are checked
        QTest::addColumn<QString>("shownNotes");
        // A million characters without a space give line wrapping no place to break, which is the
        // hardest case for the window's width.
        const QString longWord(1000 * 1000, QLatin1Char('x'));
        QTest::newRow("a version of a megabyte") << "1.4." + longWord << "Fixes." << QString() << "Fixes.";
        QTest::newRow("notes of a megabyte in one word") << "1.4.0" << longWord << "Update Available: 1.4.0" << QString();
        QTest::newRow("notes of 100,000 lines")
            << "1.4.0" << QStringLiteral("Line\\n").repeated(100000) << "Update Available: 1.4.0" << QString();
        // Under the override "exe.gnp" would be displayed backwards as "png.exe". The expected
        // text has the direction characters taken out and the letters in the order they came.
        QTest::newRow("right-to-left override")
            << QStringLiteral("1.4.0\u202E") << QStringLiteral("Install \u202Eexe.gnp\u202C now \u2067rtl\u2069")
            << "Update Available: 1.4.0" << "Install exe.gnp now rtl";
    }
    void aHostileReleaseIsShownBoundedAndInOrder() {
        QFETCH(QString, version);
        QFETCH(QString, notes);
        QFETCH(QString, shownTitle);
        QFETCH(QString, shownNotes);
        // The measure for the width: a window showing twelve repetitions of an ordinary sentence.
        // Comparing the two avoids a fixed number of pixels, which would depend on the font.
        SettingsRig ordinary;
        ordinary.open();
        ordinary.feed.body = LocalFeedServer::feedOf(
            QStringLiteral("1.4.0"),
            QStringLiteral("Fixes the history panel, the settings window and the shortcut recorder on small screens. ")
                .repeated(12),
            false);
        ordinary.updates.checkForUpdates(true);
        QTRY_VERIFY(ordinary.updates.updateAvailable());

        SettingsRig rig;
        rig.open();
        rig.feed.body = LocalFeedServer::feedOf(version, notes, false);
        // A larger feed might be turned down for its size, and the test would then say nothing
        // about how a long release is shown.
        QVERIFY(rig.feed.body.size() <= UpdateManager::kMaxFeedBytes);
        rig.updates.checkForUpdates(true);
        QTRY_VERIFY(rig.updates.updateAvailable());
        // Shortening is a matter of display. The manager keeps the full version, so comparing
        // versions isn't affected by what the window leaves out.
        QCOMPARE(rig.updates.latestRelease()->version, version);  // the release itself is kept as it came
        const QString title = rig.child<QLabel>(QStringLiteral("updateTitle"))->text();
        const QString shown = rig.child<QLabel>(QStringLiteral("releaseNotes"))->text();
        if (!shownTitle.isEmpty())
            QCOMPARE(title, shownTitle);
        if (!shownNotes.isEmpty())
            QCOMPARE(shown, shownNotes);
        QVERIFY2(title.size() < 200, qPrintable(QString::number(title.size())));
        QVERIFY2(shown.size() < 2000, qPrintable(QString::number(shown.size())));
        // Fewer than 12 line breaks means 12 lines at most, even for notes of 100,000 lines.
        QVERIFY(shown.count(QLatin1Char('\n')) < 12);
        QVERIFY2(rig.window->sizeHint().width() <= ordinary.window->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(rig.window->sizeHint().width()).arg(ordinary.window->sizeHint().width())));
    }

    // A check started from the window ends with its outcome under the button; a check started
    // elsewhere (at launch) shows none.
    void aCheckFromTheWindowShowsItsOutcome_data() {
        // The feed is given as raw bytes, so that answers which are no feed at all fit into the
        // same table. Such an answer and an empty one end in the same message.
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("updateBox");
        QTest::newRow("nothing newer")
            << LocalFeedServer::feedOf(QStringLiteral("1.0"), QStringLiteral("same"), false)
            << "Inklift 1.0 is the newest version" << false;
        QTest::newRow("a newer release")
            << LocalFeedServer::feedOf(QStringLiteral("1.4.0"), QString(), false) << "Inklift 1.4.0 is available" << true;
        QTest::newRow("an unreadable feed") << QByteArray("<html>moved</html>")
                                            << "Could not check for updates: the list of releases could not be read."
                                            << false;
        QTest::newRow("an empty answer") << QByteArray()
                                         << "Could not check for updates: the list of releases could not be read." << false;
    }
    void aCheckFromTheWindowShowsItsOutcome() {
        QFETCH(QByteArray, feed);
        QFETCH(QString, outcome);
        QFETCH(bool, updateBox);
        SettingsRig rig;
        // In place before the window exists, because both checks below use the same answer.
        rig.feed.body = feed;
        rig.window = std::make_unique<SettingsWindow>(rig.settings, rig.shortcuts, rig.sound, rig.updates, rig.autostart,
                                                      rig.notifications);
        rig.window->resize(rig.window->sizeHint());
        rig.window->show();
        auto *shown = rig.child<QLabel>(QStringLiteral("updateCheckOutcome"));
        rig.updates.checkForUpdates(true);
        // Waits until the manager has an outcome, so the hidden label below means that the window
        // held it back and not that the check was still running.
        QTRY_VERIFY(!rig.updates.lastCheckOutcome().isEmpty());
        QVERIFY(!shown->isVisibleTo(rig.window.get()));

        rig.button(QStringLiteral("Check for Updates"))->click();
        // The label stays empty-handed while the check runs: the outcome of the earlier check must
        // not appear in answer to this click.
        QVERIFY(!shown->isVisibleTo(rig.window.get()));
        QTRY_VERIFY(!rig.updates.isChecking());
        QVERIFY(rig.button(QStringLiteral("Check for Updates"))->isEnabled());
        QVERIFY(shown->isVisibleTo(rig.window.get()));
        QCOMPARE(shown->text(), outcome);
        // The window grew for it: nothing moved under a scroll bar.
        QTRY_COMPARE(rig.child<QScrollArea>(QStringLiteral("settingsScroll"))->verticalScrollBar()->maximum(), 0);
        // The outcome line and the update box are separate: the line shows after each of these
        // checks, the box only for a newer release.
        QCOMPARE(rig.updateBoxShown(), updateBox);
    }
};

// The generated main makes the application object and runs the tests; widgets need a QApplication
// before the first of them is built.
QTEST_MAIN(SettingsWindowTest)
#include "tst_settings_window.moc"
