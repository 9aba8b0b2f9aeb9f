// What the shortcut recorder reads from real key presses made with xdotool on the test desktop.
#include "platform/KeyCharacters.h"

#include <QKeyEvent>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include <optional>

using namespace inklift;

namespace {

// Keeps the characters of the last press of a key that is not itself a modifier.
class KeyTarget : public QWidget {
public:
    KeyTarget() { setFocusPolicy(Qt::StrongFocus); }
    // The outer optional is empty until a key has arrived. The inner one is empty when the key
    // arrived but types nothing, as with F5.
    std::optional<std::optional<QString>> characters;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        // For "ctrl+k" xdotool presses Control first. Storing that press would end the wait in
        // press() before the k has arrived.
        switch (event->key()) {
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_Super_L:
            return;
        default:
            characters = charactersIgnoringModifiers(*event);
        }
    }
};

bool run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished() && process.exitCode() == 0;
}

}  // namespace

class KeyCharactersTest : public QObject {
    Q_OBJECT
    KeyTarget *m_target = nullptr;

    // Sends the keys to the focused window and returns what KeyTarget stored. QVERIFY cannot be
    // used in a function that returns a value, so a failure here aborts the whole program through
    // qFatal.
    std::optional<QString> press(const QString &keys) {
        // Forgets the previous key, or the wait below would succeed at once with an old result.
        m_target->characters.reset();
        if (!run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}))
            qFatal("xdotool failed");
        if (!QTest::qWaitFor([this] { return m_target->characters.has_value(); }))
            qFatal("the key press did not arrive");
        return *m_target->characters;
    }

private slots:
    void initTestCase() {
        m_target = new KeyTarget;
        m_target->resize(200, 100);
        m_target->show();
        m_target->activateWindow();
        // xdotool is given no window and types into whichever has the focus, so no key may be sent
        // before this one is active.
        QVERIFY(QTest::qWaitForWindowActive(m_target));
        m_target->setFocus();
    }
    void cleanupTestCase() { delete m_target; }

    void usLayout_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<std::optional<QString>>("characters");
        // Control with a letter usually yields a control character, for K the code 0x0B. The
        // expected result leaves Control out but still applies Shift, hence the capital letter.
        QTest::newRow("ctrl+shift+k gives K, not a control character") << "ctrl+shift+k" << std::optional(QString("K"));
        QTest::newRow("ctrl+k") << "ctrl+k" << std::optional(QString("k"));
        QTest::newRow("super+shift+1 applies shift") << "super+shift+1" << std::optional(QString("!"));
        QTest::newRow("alt+a ignores alt") << "alt+a" << std::optional(QString("a"));
        QTest::newRow("ctrl+space") << "ctrl+space" << std::optional(QString(" "));
        QTest::newRow("ctrl+Tab") << "ctrl+Tab" << std::optional(QString("\t"));
        QTest::newRow("ctrl+Return") << "ctrl+Return" << std::optional(QString("\r"));
        QTest::newRow("ctrl+BackSpace types DEL") << "ctrl+BackSpace" << std::optional(QString("\x7f"));
        // An empty optional is a result of its own here: the press arrived and typed nothing. A
        // press that never arrived would abort in press() instead.
        QTest::newRow("ctrl+Delete types nothing") << "ctrl+Delete" << std::optional<QString>();
        QTest::newRow("ctrl+Left types nothing") << "ctrl+Left" << std::optional<QString>();
        QTest::newRow("ctrl+F5 types nothing") << "ctrl+F5" << std::optional<QString>();
    }
    void usLayout() {
        QFETCH(QString, keys);
        QFETCH(std::optional<QString>, characters);
        QCOMPARE(press(keys), characters);
    }

    // The characters come from the layout in use: German puts § on Shift+3 and swaps Y and Z.
    void otherLayout() {
        // The layout belongs to the whole X server, not to this window. Both results are therefore
        // collected first and compared only after the US layout is back, since a failing
        // comparison leaves the function at once and would pass the German layout on to later
        // tests.
        QVERIFY(run(QStringLiteral("setxkbmap"), {QStringLiteral("de")}));
        const auto shiftThree = press(QStringLiteral("ctrl+shift+3"));
        // xdotool looks up the key that types z in the current layout. Under the German one this
        // is the key that types y on a US keyboard, so a reader tied to the US layout would give
        // Y.
        const auto keyOfUsY = press(QStringLiteral("ctrl+shift+z"));
        QVERIFY(run(QStringLiteral("setxkbmap"), {QStringLiteral("us")}));
        QCOMPARE(shiftThree, std::optional(QStringLiteral("§")));
        QCOMPARE(keyOfUsY, std::optional(QStringLiteral("Z")));
    }
};

QTEST_MAIN(KeyCharactersTest)
#include "tst_key_characters.moc"
