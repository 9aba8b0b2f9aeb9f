/*
 * Drives the captured-text window as a user would and checks the outcome in its editor and labels
 * and in the rig's capture manager, clipboard, sound output and URL opener. Apart from two tests
 * that call webSearchUrl directly, a test builds its own rig, feeds text in through the capture
 * object, opens the window and presses buttons found by their title. The order of feeding and
 * opening matters: text set before open() tests what the window starts with, text set after it
 * tests how the open window follows a change. Outcomes that arrive through the event loop, such as
 * a finished reading or a title changing back, are awaited with the QTRY macros.
 */
#include "support/UiRig.h"
#include "ui/CapturedTextWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

// Adds the window under test to the shared rig. As a member of the derived struct it is destroyed
// before the base, so the window goes while the capture, settings, shortcuts, sound and URL opener
// it was built with still exist.
struct WindowRig : UiRig {
    // Null until open() has run; the helpers below dereference it without a check, so they may be
    // called only after that.
    std::unique_ptr<CapturedTextWindow> window;

    // Tests that feed text first call this afterwards, so the window has to pick up the state it
    // finds at construction and not rely on a later change.
    CapturedTextWindow &open() {
        window = std::make_unique<CapturedTextWindow>(capture, settings, shortcuts, sound, urlOpener);
        window->show();
        window->activateWindow();
        // Makes Qt treat the window as the active one without waiting for the window manager.
        // Tests that send keys still wait with qWaitForWindowActive first.
        QApplication::setActiveWindow(window.get());
        return *window;
    }
    // Looks the editor up by object name on each call; renaming the object in the window makes
    // this null and the tests crash instead of failing with a message.
    QPlainTextEdit *editor() { return window->findChild<QPlainTextEdit *>(QStringLiteral("editor")); }
    // The visible buttons with this title, in layout order.
    QList<QPushButton *> buttons(const QString &title) {
        QList<QPushButton *> found;
        // isVisibleTo asks whether the button would show if the window itself does, so buttons of
        // the panel that is switched away are left out although findChildren returns them. The
        // title must match in full: "Copy" does not find "Copy All".
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text() == title && button->isVisibleTo(window.get()))
                found.append(button);
        }
        return found;
    }
    // Presses one of the buttons with this title; the index tells apart equal titles, such as the
    // "Load" of the second history entry at index 1.
    void click(const QString &title, int index = 0) {
        const auto found = buttons(title);
        // Guards the at() below. QVERIFY2 records the failure and returns from this helper alone,
        // so the calling test runs on after a missing button.
        QVERIFY2(found.size() > index, qPrintable(title));
        found.at(index)->click();
    }
    // True when a label that is not on a hidden panel has exactly this text; a hint that differs
    // in one word counts as not shown.
    bool showsLabel(const QString &text) {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisibleTo(window.get()))
                return true;
        }
        return false;
    }
    // The texts of the history rows in the order findChildren gives them, which the tests compare
    // with newest first. Visibility is not asked for, so rows of a hidden panel would be listed
    // too.
    QStringList historyTexts() {
        QStringList texts;
        for (QLabel *label : window->findChildren<QLabel *>(QStringLiteral("historyText")))
            texts.append(label->text());
        return texts;
    }
    // Changes the document directly, without key events, so it works whether or not the window has
    // the focus.
    void typeAtEnd(const QString &text) {
        editor()->moveCursor(QTextCursor::End);
        editor()->insertPlainText(text);
    }
};

// The exact wording of the two empty panels, as showsLabel compares whole texts.
const QString kEmptyCurrent = QStringLiteral("No text captured yet");
const QString kEmptyHistory = QStringLiteral("No capture history");

}  // namespace

// Qt Test runs the private slots one after another; a slot ending in _data supplies rows, and its
// namesake runs once for each of them. A rig built in the test body is therefore new for every
// row.
class CapturedTextWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The current capture shown both ways without reading it again; the history keeps the text
    // as delivered, and a text of one form only (a loaded entry) has no toggle.
    void lineBreaksToggleRendersTheCaptureBothWays() {
        WindowRig rig;
        rig.engine.observations = {observation(QStringLiteral("Nothing you capture is written"), 0.9f, 0.5),
                                   observation(QStringLiteral("to any disk."), 0.9f, 0.43)};
        rig.grabber.screenImage = QImage(800, 600, QImage::Format_RGB32);
        rig.open();
        QVERIFY(rig.buttons(QStringLiteral("Join lines")).isEmpty());
        rig.capture.startCapture();
        rig.capture.captureScreenArea(QRectF(10, 10, 300, 100));
        // The reading ends asynchronously, so the editor may be looked at only once the manager
        // has stopped capturing.
        QTRY_VERIFY(!rig.capture.isCapturing());
        const QString asOnScreen = QStringLiteral("Nothing you capture is written\nto any disk.");
        const QString joined = QStringLiteral("Nothing you capture is written to any disk.");
        QCOMPARE(rig.editor()->toPlainText(), asOnScreen);

        // The button's title names what a click will do, not the present state: after this click
        // it reads "Keep line breaks".
        rig.click(QStringLiteral("Join lines"));
        QCOMPARE(rig.editor()->toPlainText(), joined);
        // Switching the form also replaces the text on the clipboard, so that a paste gives what
        // the editor shows.
        QCOMPARE(rig.clipboard.text, joined);
        QCOMPARE(rig.capture.captureHistory().first().text, asOnScreen);
        // Still one image after the toggle: the joined form comes from the stored reading, not
        // from a second pass of the engine.
        QCOMPARE(rig.engine.images.size(), 1);
        rig.click(QStringLiteral("Keep line breaks"));
        QCOMPARE(rig.editor()->toPlainText(), asOnScreen);

        // With joining as the setting, the delivered text itself is the joined one. The history
        // therefore holds it without the break, and the button offers the way back to two lines.
        rig.settings.setLineBreaks(LineBreaks::JoinParagraphLines);
        rig.capture.startCapture();
        rig.capture.captureScreenArea(QRectF(10, 10, 300, 100));
        QTRY_VERIFY(!rig.capture.isCapturing());
        QCOMPARE(rig.editor()->toPlainText(), joined);
        QCOMPARE(rig.capture.captureHistory().first().text, joined);
        QCOMPARE(rig.buttons(QStringLiteral("Keep line breaks")).size(), 1);

        // This text has a line break, yet it arrives as a plain string with no reading behind it,
        // so neither title may remain.
        rig.capture.setCapturedText(QStringLiteral("loaded\nentry"));
        QVERIFY(rig.buttons(QStringLiteral("Keep line breaks")).isEmpty());
        QVERIFY(rig.buttons(QStringLiteral("Join lines")).isEmpty());
    }

    // The letters, digits and - . _ ~ stay; anything else goes as the percent-encoded bytes of its
    // UTF-8 form, so "é" becomes the two bytes %C3%A9. Line feeds are encoded here as %0A; turning
    // them into spaces belongs to the Search button, tested further down.
    void webSearchEncodesEverythingButUnreservedBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::newRow("unreserved stay") << "AZaz09-._~" << "AZaz09-._~";
        QTest::newRow("ampersand, percent, plus, space") << "a&b%c+d e" << "a%26b%25c%2Bd%20e";
        QTest::newRow("URL syntax") << "/?#=:@" << "%2F%3F%23%3D%3A%40";
        QTest::newRow("sub-delimiters") << "!$'()*,;" << "%21%24%27%28%29%2A%2C%3B";
        QTest::newRow("UTF-8 bytes, upper-case hex") << "é👍" << "%C3%A9%F0%9F%91%8D";
        QTest::newRow("line breaks and tabs") << "a\nb\tc" << "a%0Ab%09c";
    }
    void webSearchEncodesEverythingButUnreservedBytes() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        const QUrl url = webSearchUrl(QStringLiteral("https://search.example"), text);
        // The encoded form shows which bytes were escaped, the decoded one that the text survives
        // the round trip. A "+" has to go as %2B because form decoding on a server reads a bare
        // plus as a space.
        QCOMPARE(url.toString(QUrl::FullyEncoded), "https://search.example/search?q=" + query);
        QCOMPARE(url.query(QUrl::FullyDecoded), "q=" + text);
    }

    void webSearchWithAnUnusableEndpointGivesNoUrl() {
        // A space is not allowed in a host name. The function must answer with an empty QUrl,
        // which a caller can test, and not with a URL built from parts of the input.
        QVERIFY(webSearchUrl(QStringLiteral("https://exa mple.com"), QStringLiteral("a")).isEmpty());
    }

    // The search takes the editor's content, not the captured text, which is still "Invoice" here.
    // The "&" must arrive as %26, or the query would end after "Invoice ".
    void searchButtonOpensTheEditedTextOnTheBuildEndpoint() {
        WindowRig rig;
        rig.capture.setCapturedText(QStringLiteral("Invoice"));
        rig.open();
        rig.typeAtEnd(QStringLiteral(" & co"));
        rig.click(QStringLiteral("Search"));
        QCOMPARE(rig.urlOpener.opened,
                 QList<QUrl>{QUrl(QStringLiteral(INKLIFT_WEB_SEARCH_ENDPOINT "/search?q=Invoice%20%26%20co"))});
        // The endpoint is a macro set by the build, so this fails a build configured with anything
        // but https.
        QVERIFY(QStringLiteral(INKLIFT_WEB_SEARCH_ENDPOINT).startsWith(QLatin1String("https://")));
    }

    // With a selection "Search" looks for the selection, else for the whole text; line breaks of
    // any kind go as spaces.
    void searchLooksForTheSelectionOrTheWholeText_data() {
        // In the first row start and length are both 0, which means no selection and so the whole
        // text. Its "\r\n" must give one space, not two.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("query");
        QTest::newRow("no selection, line breaks") << "The quick\nbrown fox\r\njumps" << 0 << 0
                                                   << "The%20quick%20brown%20fox%20jumps";
        QTest::newRow("a selected word") << "The quick\nbrown fox" << 4 << 5 << "quick";
        // Positions 4 to 14 are "quick", the break and "brown": 5 + 1 + 5 = 11 characters.
        // QTextCursor::selectedText gives such a break as U+2029 and not as a line feed, so
        // replacing "\n" alone would not be enough for text taken that way.
        QTest::newRow("a selection across lines") << "The quick\nbrown fox" << 4 << 11 << "quick%20brown";
    }
    void searchLooksForTheSelectionOrTheWholeText() {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, query);
        WindowRig rig;
        rig.capture.setCapturedText(text);
        rig.open();
        QTextCursor cursor = rig.editor()->textCursor();
        // The first call moves anchor and position together, the second leaves the anchor and so
        // spans the selection. textCursor() returns a copy, hence setTextCursor afterwards.
        cursor.setPosition(selectionStart);
        cursor.setPosition(selectionStart + selectionLength, QTextCursor::KeepAnchor);
        rig.editor()->setTextCursor(cursor);
        rig.click(QStringLiteral("Search"));
        QCOMPARE(rig.urlOpener.opened, QList<QUrl>{QUrl(QStringLiteral(INKLIFT_WEB_SEARCH_ENDPOINT "/search?q=") + query)});
    }

    // "Copy All" and an entry's "Copy" say "Copied" after each copy, then their title again.
    void copyButtonsSayTheyCopied() {
        WindowRig rig;
        rig.capture.setCapturedText(QStringLiteral("Invoice"));
        rig.capture.addToHistory(QStringLiteral("entry"));
        rig.open();
        rig.click(QStringLiteral("Copy All"));
        QCOMPARE(rig.clipboard.text, QStringLiteral("Invoice"));
        QCOMPARE(rig.buttons(QStringLiteral("Copied")).size(), 1);
        QVERIFY(rig.buttons(QStringLiteral("Copy All")).isEmpty());
        // The button is found under its passing title. Clicking it again must not leave it stuck
        // on "Copied", which the wait below would show.
        rig.click(QStringLiteral("Copied"));  // a second copy while it says so
        QTRY_COMPARE(rig.buttons(QStringLiteral("Copy All")).size(), 1);
        QVERIFY(rig.buttons(QStringLiteral("Copied")).isEmpty());
        // Its key goes on working through both changes of title.
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        // New text makes the next copy distinguishable from the earlier ones.
        // QAbstractButton::setText clears a button's shortcut when the new text has no mnemonic,
        // so a change of title can silently lose the key; this step would catch that.
        rig.editor()->setPlainText(QStringLiteral("edited"));
        QTest::keyClick(rig.editor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(rig.clipboard.text, QStringLiteral("edited"));  // a shortcut clicks after a flash

        // The history row's button goes through the same change of title; the clipboard must get
        // the entry and not the editor's "edited".
        rig.click(QStringLiteral("History"));
        rig.click(QStringLiteral("Copy"));
        QCOMPARE(rig.clipboard.text, QStringLiteral("entry"));
        QCOMPARE(rig.buttons(QStringLiteral("Copied")).size(), 1);
        QTRY_COMPARE(rig.buttons(QStringLiteral("Copy")).size(), 1);
    }

    // The editor shows a scroll bar only for a text longer than it.
    void scrollBarOnlyForALongText() {
        WindowRig rig;
        rig.capture.setCapturedText(QStringLiteral("one line"));
        rig.open();
        // The scroll bar depends on the laid-out size, so the window must be on screen before its
        // absence means anything.
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        QVERIFY(!rig.editor()->verticalScrollBar()->isVisible());
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines.append(QStringLiteral("line %1").arg(i));
        // Set while the window is open, so this also needs the editor to follow the manager. Sixty
        // lines are meant to exceed the editor's height.
        rig.capture.setCapturedText(lines.join(u'\n'));
        QTRY_VERIFY(rig.editor()->verticalScrollBar()->isVisible());
    }

    void opensWithTheCurrentTextOrTheEmptyMessage() {
        WindowRig empty;
        empty.open();
        QVERIFY(empty.showsLabel(kEmptyCurrent));
        QVERIFY(empty.buttons(QStringLiteral("Copy All")).isEmpty());

        WindowRig filled;
        filled.capture.setCapturedText(QStringLiteral("Invoice 4711"));
        filled.open();
        QCOMPARE(filled.editor()->toPlainText(), QStringLiteral("Invoice 4711"));
        QVERIFY(!filled.showsLabel(kEmptyCurrent));
        // "Invoice 4711" is 7 letters, a space and 4 digits, 12 in all.
        QVERIFY(filled.showsLabel(QStringLiteral("12 characters")));
    }

    // The empty panel says how to capture with the shortcut as configured, and only while it is registered.
    void emptyPanelNamesTheRegisteredShortcut() {
        WindowRig rig;
        rig.open();
        QVERIFY(rig.showsLabel(QStringLiteral("Use the tray icon or press Super+Shift+C to capture text")));
        // The hint shows Option as Alt and the key in upper case: "o" with Control and Option
        // reads Ctrl+Alt+O. The new setting is followed by registerGlobalShortcut, since the hint
        // goes by the registration.
        rig.settings.setCaptureShortcut({QStringLiteral("o"), ShortcutModifier::Control | ShortcutModifier::Option});
        rig.shortcuts.registerGlobalShortcut();
        QVERIFY(rig.showsLabel(QStringLiteral("Use the tray icon or press Ctrl+Alt+O to capture text")));
        // From here the fake refuses registration. The settings then hold a shortcut that does not
        // work, and the hint must drop it and name the tray icon alone.
        rig.hotKeys.registrationFailure = HotKeyFailure{HotKeyFailure::Kind::Taken, QStringLiteral("is already taken by another program")};
        rig.settings.setCaptureShortcut({QStringLiteral("k"), ShortcutModifier::Command});
        rig.shortcuts.registerGlobalShortcut();
        QVERIFY(rig.showsLabel(QStringLiteral("Use the tray icon to capture text")));
        // Without a tray icon the hint points to the shortcut only.
        rig.window->setTrayIconShown(false);
        // Neither way of capturing is left at this point, no tray icon and no registered shortcut,
        // so the hint sends the user to Settings.
        QVERIFY(rig.showsLabel(QStringLiteral("Set a capture shortcut in Settings to capture text")));
        // The refusal has to be lifted before registering again; otherwise the hint would stay at
        // the Settings text.
        rig.hotKeys.registrationFailure.reset();
        rig.settings.setCaptureShortcut({QStringLiteral("o"), ShortcutModifier::Control | ShortcutModifier::Option});
        rig.shortcuts.registerGlobalShortcut();
        QVERIFY(rig.showsLabel(QStringLiteral("Press Ctrl+Alt+O to capture text")));
        rig.window->setTrayIconShown(true);
        QVERIFY(rig.showsLabel(QStringLiteral("Use the tray icon or press Ctrl+Alt+O to capture text")));

        // The notice label exists from the start but is hidden while its text is empty; setting an
        // empty notice has to hide it again.
        QVERIFY(!rig.window->findChild<QLabel *>(QStringLiteral("notice"))->isVisibleTo(rig.window.get()));
        rig.window->setNotice(QStringLiteral("No system tray"));
        QVERIFY(rig.showsLabel(QStringLiteral("No system tray")));
        rig.window->setNotice(QString());
        QVERIFY(!rig.window->findChild<QLabel *>(QStringLiteral("notice"))->isVisibleTo(rig.window.get()));
    }

    // Counts grapheme clusters, not UTF-16 units. The thumb with skin tone is two code points in
    // four units and counts as 1; the flag is two regional indicators, so with the "x" it makes 2;
    // "e" with U+0301 is 1 and the plain "e" after it the second. The word stays "characters" even
    // for 1.
    void characterCountIsInUserPerceivedCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        QTest::newRow("one letter, plural word") << "a" << "1 characters";
        QTest::newRow("emoji with skin tone") << "👍🏽" << "1 characters";
        QTest::newRow("flag") << "🇩🇪x" << "2 characters";
        QTest::newRow("letter with combining mark") << "e\u0301e" << "2 characters";
        QTest::newRow("line feed counts") << "a\nb" << "3 characters";
    }
    void characterCountIsInUserPerceivedCharacters() {
        QFETCH(QString, text);
        QFETCH(QString, count);
        WindowRig rig;
        rig.capture.setCapturedText(text);
        rig.open();
        QCOMPARE(rig.window->findChild<QLabel *>(QStringLiteral("characterCount"))->text(), count);
    }

    // Edits stay in the editor; "Copy All" copies them and sounds only when sounds are on.
    void copyAllCopiesTheEditedText_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("soundsOn");
        QTest::newRow("button, sounds on") << false << true;
        QTest::newRow("Ctrl+Shift+C, sounds off") << true << false;
    }
    void copyAllCopiesTheEditedText() {
        QFETCH(bool, byKey);
        QFETCH(bool, soundsOn);
        WindowRig rig;
        rig.settings.setPlaySoundEffects(soundsOn);
        rig.capture.setCapturedText(QStringLiteral("Invoice"));
        rig.open();
        rig.typeAtEnd(QStringLiteral(" 4711"));
        // Typing in the editor must not write back to the manager; the edit reaches the outside
        // through a copy or a search.
        QCOMPARE(rig.capture.capturedText(), QStringLiteral("Invoice"));
        if (byKey) {
            // Shortcuts are dispatched to the active window, so the key would be lost without this
            // wait. The button click needs none.
            QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
            QTest::keyClick(rig.editor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            rig.click(QStringLiteral("Copy All"));
        }
        QTRY_COMPARE(rig.clipboard.text, QStringLiteral("Invoice 4711"));  // a shortcut clicks after a flash
        // Compares the whole list, so a sound played twice fails as well as a missing one.
        QCOMPARE(rig.soundOutput.played, soundsOn ? QStringList{QStringLiteral("complete")} : QStringList());
    }

    void opensWithTheFocusInTheEditor() {
        WindowRig rig;
        rig.capture.setCapturedText(QStringLiteral("Invoice"));
        rig.open();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        QCOMPARE(QApplication::focusWidget(), rig.editor());
        // The keys go to whichever widget has the focus. They land before "Invoice" because the
        // cursor of a freshly opened window stands at the start of the text.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4711 "));
        QCOMPARE(rig.editor()->toPlainText(), QStringLiteral("4711 Invoice"));
    }

    // At its size hint the editor shows the 70-character lines of a captured paragraph as they were
    // on the screen; the window can still be made narrow enough for half of a 1280-pixel screen at
    // scale 1.5 (426 x 533 points).
    void opensWideEnoughForCapturedLines() {
        const QStringList lines = {
            QStringLiteral("The quarterly report shows that revenue grew in every region, with the"),
            QStringLiteral("strongest gains in the north, where two new offices opened in spring."),
        };
        // Keeps the sample honest: if someone shortens the line, the width check below would prove
        // less than it claims.
        QCOMPARE(lines[0].size(), 70);
        WindowRig rig;
        rig.capture.setCapturedText(lines.join(u'\n'));
        rig.open();
        // The hint is applied explicitly so that the check does not depend on the size the window
        // happened to open with.
        rig.window->resize(rig.window->sizeHint());
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        // A block is one line of the text; one layout line per block means that it was not
        // wrapped. The layout follows the resize later, hence the retry.
        for (QTextBlock block = rig.editor()->document()->firstBlock(); block.isValid(); block = block.next())
            QTRY_COMPARE(block.layout()->lineCount(), 1);
        QVERIFY(rig.window->height() >= 400);
        const QSize least = rig.window->minimumSizeHint();
        // Half the width is 1280 / 1.5 / 2 = 426.7, cut to 426. The message prints the actual
        // size, as a bare failure would not tell which side is too large.
        QVERIFY2(least.width() <= 426 && least.height() <= 533, qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    }

    void escapeAndCtrlEscapeClose_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Escape") << Qt::KeyboardModifiers();
        QTest::newRow("Ctrl+Escape") << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void escapeAndCtrlEscapeClose() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        WindowRig rig;
        rig.capture.setCapturedText(QStringLiteral("Invoice"));
        rig.open();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        // Sent to the focused widget, not to the window, so Escape has to get past the text field
        // to close anything.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape, modifiers);
        // The rig owns the window through a unique_ptr, so closing may hide it but must not delete
        // it; the object is still asked here.
        QTRY_VERIFY(!rig.window->isVisible());
    }

    void aNewCaptureReplacesTheEditAndBringsTheCurrentPanel() {
        WindowRig rig;
        rig.capture.setCapturedText(QStringLiteral("first"));
        rig.open();
        rig.typeAtEnd(QStringLiteral(" edited"));
        rig.click(QStringLiteral("History"));
        QVERIFY(rig.window->showingHistory());
        // Delivers a text as a finished reading does, without the engine. The unsaved edit of the
        // first text is dropped and the history panel gives way.
        rig.capture.handleRecognizedText(QStringLiteral("second"));
        QVERIFY(!rig.window->showingHistory());
        QCOMPARE(rig.editor()->toPlainText(), QStringLiteral("second"));
    }

    void deletingEveryCharacterShowsTheEmptyMessage() {
        WindowRig rig;
        rig.capture.setCapturedText(QStringLiteral("ab"));
        rig.open();
        rig.editor()->selectAll();
        // The empty message follows the editor's content, not the manager, which still has "ab"
        // afterwards.
        rig.editor()->textCursor().removeSelectedText();
        QVERIFY(rig.showsLabel(kEmptyCurrent));
        QCOMPARE(rig.capture.capturedText(), QStringLiteral("ab"));
    }

    void clearEmptiesEditorAndCurrentTextButNotTheHistory() {
        WindowRig rig;
        // handleRecognizedText also adds a history entry, unlike setCapturedText, which is what
        // gives the last check something to find.
        rig.capture.handleRecognizedText(QStringLiteral("Invoice"));
        rig.open();
        rig.click(QStringLiteral("Clear"));
        QVERIFY(rig.capture.capturedText().isEmpty());
        QVERIFY(rig.showsLabel(kEmptyCurrent));
        QCOMPARE(rig.capture.captureHistory().size(), 1);
    }

    void toggleSwitchesPanelsWithItsTitleAndTooltip() {
        WindowRig rig;
        rig.open();
        // Found by object name, because its title changes with each click and names the panel a
        // click leads to.
        auto *toggle = rig.window->findChild<QPushButton *>(QStringLiteral("panelToggle"));
        QCOMPARE(toggle->text(), QStringLiteral("History"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Show History"));
        toggle->click();
        QCOMPARE(toggle->text(), QStringLiteral("Current"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Show Current Text"));
        QVERIFY(rig.showsLabel(kEmptyHistory));
        toggle->click();
        QVERIFY(rig.showsLabel(kEmptyCurrent));
    }

    void historyListsEveryEntryNewestFirstWithItsTime() {
        // The locale must be in force before the window writes its times, so it is set before the
        // rig is built and holds until the test returns.
        const DefaultLocale german(QStringLiteral("de_DE"));
        WindowRig rig;
        rig.addEntries(3);
        rig.open();
        rig.click(QStringLiteral("History"));
        QCOMPARE(rig.historyTexts(), (QStringList{"entry 3", "entry 2", "entry 1"}));
        const QDateTime newest = rig.capture.captureHistory().first().timestamp;
        // The expected form is spelled out, two-digit year and 24-hour clock, so that a wrong use
        // of the locale cannot hide behind the same call on both sides.
        QVERIFY(rig.showsLabel(newest.toString(QStringLiteral("dd.MM.yy HH:mm"))));
        // Added while the history is on show: the list has to renew itself without the panel being
        // reopened.
        rig.capture.addToHistory(QStringLiteral("entry 4"));
        QCOMPARE(rig.historyTexts().first(), QStringLiteral("entry 4"));
    }

    void longEntriesShowFiveLinesAndActOnTheWholeText() {
        WindowRig rig;
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << QStringLiteral("line %1").arg(i);
        const QString text = lines.join(QLatin1Char('\n'));
        rig.capture.addToHistory(text);
        rig.open();
        rig.click(QStringLiteral("History"));
        auto *label = rig.window->findChild<QLabel *>(QStringLiteral("historyText"));
        // A label has no useful height before its first layout, so wait for it before comparing.
        QTRY_VERIFY(label->height() > 0);
        // Exactly five line spacings for a text of 20 lines: the row is cut at a line's edge, not
        // through a line.
        QCOMPARE(label->height(), 5 * label->fontMetrics().lineSpacing());
        rig.click(QStringLiteral("Copy"));
        QCOMPARE(rig.clipboard.text, text);
        // Copying an entry plays no sound, in contrast to "Copy All".
        QVERIFY(rig.soundOutput.played.isEmpty());
        rig.click(QStringLiteral("Load"));
        QCOMPARE(rig.editor()->toPlainText(), text);
    }

    void loadBringsTheEntryBackEvenWhenItIsTheCurrentText() {
        WindowRig rig;
        rig.capture.handleRecognizedText(QStringLiteral("older"));
        rig.capture.handleRecognizedText(QStringLiteral("newer"));
        rig.open();
        rig.typeAtEnd(QStringLiteral(" edited"));
        rig.click(QStringLiteral("History"));
        // The manager's text does not change by this load, so a window that reacts to changed text
        // alone would keep "newer edited".
        rig.click(QStringLiteral("Load"), 0);  // "newer", already the current text
        QVERIFY(!rig.window->showingHistory());
        QCOMPARE(rig.editor()->toPlainText(), QStringLiteral("newer"));
        rig.click(QStringLiteral("History"));
        // Index 1 must still be "older": loading an entry neither adds one nor reorders the list.
        rig.click(QStringLiteral("Load"), 1);
        QCOMPARE(rig.capture.capturedText(), QStringLiteral("older"));
        QCOMPARE(rig.editor()->toPlainText(), QStringLiteral("older"));
    }

    void deleteRemovesOneOfTwoIdenticalEntriesAndClearAllEmpties() {
        WindowRig rig;
        rig.capture.addToHistory(QStringLiteral("same"));
        rig.capture.addToHistory(QStringLiteral("same"));
        // Both entries have the same text, so their ids alone can show which one went. The list is
        // newest first; deleting row 0 has to leave the entry now at 1.
        const QUuid kept = rig.capture.captureHistory().at(1).id;
        rig.open();
        rig.click(QStringLiteral("History"));
        rig.click(QStringLiteral("Delete"), 0);
        QCOMPARE(rig.capture.captureHistory().size(), 1);
        QCOMPARE(rig.capture.captureHistory().first().id, kept);
        QCOMPARE(rig.historyTexts(), QStringList{QStringLiteral("same")});
        rig.click(QStringLiteral("Clear All"));
        QVERIFY(rig.capture.captureHistory().isEmpty());
        QVERIFY(rig.showsLabel(kEmptyHistory));
    }
};

QTEST_MAIN(CapturedTextWindowTest)
#include "tst_captured_text_window.moc"
