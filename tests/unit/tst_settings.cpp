/*
 * Checks SettingsManager over two kinds of store: MemoryStore for defaults, parsing and the order
 * of publishing and writing, and IniFileStore for what really happens to files on disk. The binary
 * plays two parts. With INKLIFT_SETTINGS_CHILD set and an argument given, main hands over to
 * runChildIfAsked, which writes or reads one file and ends; otherwise main prepares mounts and
 * permissions and runs the tests. That preparation comes before the QCoreApplication and applies
 * to the whole run, because the tests for unsavable files rely on permissions binding root too and
 * on a file system small enough to fill.
 */
#include "platform/qt/IniFileStore.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsManager.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

using namespace inklift;
using inklift::test::LogCapture;
using inklift::test::MemoryStore;

namespace {

using M = ShortcutModifier;

// A child process of this test binary: INKLIFT_SETTINGS_CHILD=<ini path> and one argument,
// "write" (sets historyLimit 7 and exits) or "read" (prints historyLimit).
int runChildIfAsked(int argc, char **argv) {
    // qgetenv gives an empty array both for an unset and for an empty variable, so either one
    // means an ordinary test run. The -1 can't be confused with an exit status, which main
    // recognises by its being 0 or more.
    const QByteArray path = qgetenv("INKLIFT_SETTINGS_CHILD");
    if (path.isEmpty() || argc < 2)
        return -1;
    // This runs before main makes a QCoreApplication, so the store and the manager have to work
    // without one here.
    IniFileStore store(QString::fromLocal8Bit(path));
    SettingsManager settings(store);
    if (qstrcmp(argv[1], "write") == 0) {
        settings.setHistoryLimit(7);
        // Control is 4 and Option is 8, so the file gets 12 as its modifiers;
        // persistsAcrossProcesses looks for that number and for the key.
        settings.setCaptureShortcut({QStringLiteral("k"), M::Control | M::Option});
    } else {
        // Any argument other than "write" ends up here. The parent compares the whole line, for
        // example "7 Ctrl+Alt+K", so a change of format has to be made in both places.
        std::printf("%lld %s\n", static_cast<long long>(settings.historyLimit()),
                    settings.shortcutDisplayString().toUtf8().constData());
    }
    return 0;
}

// As root, file permissions stop no write: the process gives up the capabilities that pass over
// them, so a read-only file or folder is one to this test too. Child processes start with them again.
bool dropPermissionOverride() {
    // For another user the kernel checks permissions anyway, so there is nothing to give up and
    // this counts as success.
    if (geteuid() != 0)
        return true;
    // Version 3 of the capability interface spreads its bits over two 32-bit elements, hence the
    // array of two. The 0 is the process id and stands for the caller itself.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // The present sets are read first so that only two bits change. The right to mount stays, and
    // the full-disk row needs it after this.
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // The capability's number divided by 32 picks the element and the remainder picks the bit:
        // CAP_DAC_OVERRIDE is 1, so it is bit 1 of element 0.
        data[capability / 32].effective &= ~(1u << (capability % 32));
        // Clearing the permitted bit as well keeps the process from raising the capability again
        // later on.
        data[capability / 32].permitted &= ~(1u << (capability % 32));
    }
    // The raw call changes the calling thread only. Threads started afterwards inherit the reduced
    // sets, which is why main does this before Qt can start one.
    return syscall(SYS_capset, &header, data) == 0;
}

// A mount namespace of the process's own, so the small file systems it mounts are seen nowhere
// else and go when it ends; false where the process may not make one.
bool privateMounts() {
    // A new namespace begins as a copy whose mounts may still be shared with the original. Marking
    // the whole tree private, recursively from the root, stops a later mount from spreading back
    // to the system.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
// Set once in main before the tests start; where it is false the full-disk row is skipped rather
// than failed.
bool s_privateMounts = false;

// A file that can't be opened gives a marker text and not an empty array, so it can't pass for a
// file that is there but empty.
QByteArray fileContent(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Opening with WriteOnly empties an existing file, so this also replaces one while a store is
// using it. QVERIFY and QCOMPARE return from the function they stand in: a failure here fails the
// running test, but ends this helper and not its caller.
void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Returns what the child printed, without the line end. A "write" child prints nothing, so an
// empty string is the sign of success there.
QString runChild(const QString &path, const QString &action) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is passed on, so the child finds its libraries and locale as
    // this process did; the added variable is what makes its main take the child's path.
    env.insert(QStringLiteral("INKLIFT_SETTINGS_CHILD"), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {action});
    // A timeout, a crash and a non-zero exit code all become a text that no test expects, so the
    // comparison in the caller fails and shows the child's error output.
    if (!child.waitForFinished() || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("<the child failed: %1>").arg(QString::fromUtf8(child.readAllStandardError()));
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

}  // namespace

// QtTest runs the private slots as tests, and a slot whose name ends in _data fills the table of
// rows for the test it is named after. Stores and temporary folders are locals of a test, so no
// settings pass from one test to the next.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    // With an empty store the values come from the manager's own defaults. The closing check on
    // writes matters as much as the values: starting up must not put the defaults into the store,
    // where they would look like choices of the user.
    void firstRunDefaults() {
        MemoryStore store;
        SettingsManager settings(store);
        QCOMPARE(settings.playSoundEffects(), true);
        QCOMPARE(settings.successSound(), QStringLiteral("Hero"));
        QCOMPARE(settings.autoCopyToClipboard(), true);
        QCOMPARE(settings.historyLimit(), 50);
        // Command is the modifier that is displayed as "Super".
        QCOMPARE(settings.captureShortcut(), KeyboardShortcut({QStringLiteral("c"), M::Command | M::Shift}));
        QCOMPARE(settings.shortcutDisplayString(), QStringLiteral("Super+Shift+C"));
        QCOMPARE(settings.showCaptureNotification(), true);
        QCOMPARE(settings.readCodes(), true);
        QCOMPARE(settings.lineBreaks(), LineBreaks::AsOnScreen);
        QCOMPARE(store.writes, 0);
    }

    // The rows give a key, the text stored under it, the property to read and the value expected.
    // Text that can't be parsed yields the default, while text that parses is taken even where it
    // looks odd.
    void storedValues_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("limit as text") << "historyLimit" << "abc" << "historyLimit" << QVariant(qint64(50));
        QTest::newRow("limit 7") << "historyLimit" << "7" << "historyLimit" << QVariant(qint64(7));
        // The number parses, so it is kept; no range is applied on reading.
        QTest::newRow("negative limit kept") << "historyLimit" << "-3" << "historyLimit" << QVariant(qint64(-3));
        // Twenty nines are more than the largest signed 64-bit number, which has nineteen digits.
        // The value falls back to 50 and is neither wrapped nor cut to the largest number.
        QTest::newRow("limit beyond 64 bits") << "historyLimit" << "99999999999999999999" << "historyLimit"
                                              << QVariant(qint64(50));
        QTest::newRow("sound off") << "playSoundEffects" << "false" << "playSoundEffects" << QVariant(false);
        QTest::newRow("sound maybe") << "playSoundEffects" << "maybe" << "playSoundEffects" << QVariant(true);
        QTest::newRow("copy off") << "autoCopyToClipboard" << "false" << "autoCopyToClipboard" << QVariant(false);
        // Booleans are stored as words. "0" is not read as false, so the default, true, stands.
        QTest::newRow("copy as number") << "autoCopyToClipboard" << "0" << "autoCopyToClipboard" << QVariant(true);
        QTest::newRow("notification off") << "showCaptureNotification" << "false" << "showCaptureNotification"
                                          << QVariant(false);
        QTest::newRow("notification garbled") << "showCaptureNotification" << "no" << "showCaptureNotification"
                                              << QVariant(true);
        QTest::newRow("codes off") << "readCodes" << "false" << "readCodes" << QVariant(false);
        QTest::newRow("codes garbled") << "readCodes" << "off" << "readCodes" << QVariant(true);
        QTest::newRow("lines joined") << "lineBreaks" << "joinParagraphLines" << "lineBreaks"
                                      << QVariant::fromValue(LineBreaks::JoinParagraphLines);
        // The stored name has to match in full: "join" is only the beginning of
        // "joinParagraphLines" and gives the default.
        QTest::newRow("line breaks of another kind")
            << "lineBreaks" << "join" << "lineBreaks" << QVariant::fromValue(LineBreaks::AsOnScreen);
        // The name is not among availableSounds, yet it is kept as it is and not replaced by the
        // default.
        QTest::newRow("unknown sound kept") << "successSound" << "Nope" << "successSound" << QVariant("Nope");
    }
    void storedValues() {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        MemoryStore store;
        store.values.insert(key, stored);
        SettingsManager settings(store);
        // Reading through the Qt property system checks the declared property along with the
        // parsing, so renaming a property breaks this test as well.
        QCOMPARE(settings.property(property.toLatin1()), expected);
        // A value that can't be read is replaced in memory only; the stored text is left alone.
        QCOMPARE(store.writes, 0);
    }

    // A stored value that names no modifier key gives the default modifiers, with a line saying
    // so: a hot key of the bare key would take it from every other program.
    void storedShortcut_data() {
        // The modifiers are a sum of bits: command 1, shift 2, control 4 and option 8. Unknown
        // bits are dropped, and the default, command and shift, steps in when nothing known is
        // left.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("modifiers");  // empty: absent
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("warned");
        QTest::newRow("modifiers absent") << "x" << "" << "Super+Shift+X" << false;
        // 0, like an absent value or one that isn't a number, gives the default without a warning.
        // The warning is for a number that has bits set, none of them known.
        QTest::newRow("modifiers 0") << "x" << "0" << "Super+Shift+X" << false;
        // 13 is 1 + 4 + 8, so command, control and option. The display has its own fixed order,
        // whatever the order of the bits.
        QTest::newRow("command control option") << "k" << "13" << "Super+Ctrl+Alt+K" << false;
        QTest::newRow("no known bit") << "k" << "16" << "Super+Shift+K" << true;
        // 768 is 256 + 512, which leaves the four low bits empty.
        QTest::newRow("only unknown bits") << "k" << "768" << "Super+Shift+K" << true;
        // In two's complement -16 has its four low bits clear, so it names no modifier although
        // nearly all its other bits are set.
        QTest::newRow("negative without a known bit") << "k" << "-16" << "Super+Shift+K" << true;
        // 24 is 16 + 8: the unknown 16 is dropped and 8 remains, which is Alt. One known bit is
        // enough to avoid both the default and the warning.
        QTest::newRow("a known bit among unknown ones") << "k" << "24" << "Alt+K" << false;
        QTest::newRow("shift control digit") << "1" << "6" << "Ctrl+Shift+1" << false;
        QTest::newRow("modifiers not a number") << "x" << "lots" << "Super+Shift+X" << false;
        // Key and modifiers are judged apart. The unusable key becomes the default C, while the
        // stored 1 still gives Super.
        QTest::newRow("empty key") << "" << "1" << "Super+C" << false;
        QTest::newRow("two characters") << "ab" << "1" << "Super+C" << false;
        QTest::newRow("a key that prints nothing is named") << "\t" << "1" << "Super+Tab" << false;
        QTest::newRow("space") << " " << "4" << "Ctrl+Space" << false;
        // The length is judged by what a reader sees as one character: e with a combining accent
        // is two code points but is accepted as one key, and its letter is shown in upper case.
        QTest::newRow("one grapheme of two code points") << "e\u0301" << "1" << "Super+E\u0301" << false;
    }
    void storedShortcut() {
        QFETCH(QString, key);
        QFETCH(QString, modifiers);
        QFETCH(QString, display);
        QFETCH(bool, warned);
        MemoryStore store;
        store.values.insert(settings::kCaptureShortcutKey, key);
        if (!modifiers.isEmpty())
            store.values.insert(settings::kCaptureShortcutModifiers, modifiers);
        // The capture has to exist before the manager, because the warning is logged while the
        // manager is being constructed.
        test::LogCapture log;
        SettingsManager settings(store);
        QCOMPARE(settings.shortcutDisplayString(), display);
        // Built for every row but compared only in those that expect a warning; in the others the
        // log has to be empty.
        const QStringList expected = {QStringLiteral("⚠️ Stored shortcut modifiers %1 name no modifier key; using %2 instead")
                                          .arg(modifiers, display)};
        QCOMPARE(log.lines(), warned ? expected : QStringList());
        QCOMPARE(store.writes, 0);
    }

    // The order under test is signal first, store second: a listener already sees the new value
    // while the store does not yet have it.
    void assignmentPublishesThenWrites() {
        MemoryStore store;
        SettingsManager settings(store);
        QSignalSpy limitSpy(&settings, &SettingsManager::historyLimitChanged);
        // Starts as true so that the check below fails if the listener never runs.
        bool writtenWhenPublished = true;
        connect(&settings, &SettingsManager::historyLimitChanged, this,
                [&] { writtenWhenPublished = store.values.contains(settings::kHistoryLimit); });
        settings.setHistoryLimit(10);
        QCOMPARE(limitSpy.count(), 1);
        QVERIFY(!writtenWhenPublished);
        QCOMPARE(store.values.value(settings::kHistoryLimit), QStringLiteral("10"));

        // Setting an equal value is not optimised away. The count is taken first so that the check
        // is on exactly one further write.
        const int writes = store.writes;
        settings.setHistoryLimit(10);  // the same value is written again
        QCOMPARE(store.writes, writes + 1);

        settings.setPlaySoundEffects(false);
        settings.setSuccessSound(QStringLiteral("Ping"));
        QCOMPARE(store.values.value(settings::kPlaySoundEffects), QStringLiteral("false"));
        QCOMPARE(store.values.value(settings::kSuccessSound), QStringLiteral("Ping"));
        QSignalSpy notificationSpy(&settings, &SettingsManager::showCaptureNotificationChanged);
        settings.setShowCaptureNotification(false);
        QCOMPARE(notificationSpy.count(), 1);
        QCOMPARE(store.values.value(settings::kShowCaptureNotification), QStringLiteral("false"));
        QSignalSpy codesSpy(&settings, &SettingsManager::readCodesChanged);
        settings.setReadCodes(false);
        QCOMPARE(codesSpy.count(), 1);
        QCOMPARE(store.values.value(settings::kReadCodes), QStringLiteral("false"));
        QSignalSpy lineBreaksSpy(&settings, &SettingsManager::lineBreaksChanged);
        settings.setLineBreaks(LineBreaks::JoinParagraphLines);
        QCOMPARE(lineBreaksSpy.count(), 1);
        QCOMPARE(store.values.value(settings::kLineBreaks), QStringLiteral("joinParagraphLines"));
        // A second manager on the same store has to parse the text that the first one wrote, which
        // closes the circle for the enum's stored name.
        QCOMPARE(SettingsManager(store).lineBreaks(), LineBreaks::JoinParagraphLines);
    }

    // Control and option are 4 + 8 = 12, and all four modifiers are 1 + 2 + 4 + 8 = 15.
    void shortcutRoundTrip_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("storedBits");
        QTest::addColumn<QString>("displayAfterRestart");
        QTest::newRow("control option") << int(M::Control | M::Option) << "12" << "Ctrl+Alt+Z";
        QTest::newRow("all four") << int(M::Command | M::Shift | M::Control | M::Option) << "15" << "Super+Ctrl+Alt+Shift+Z";
        // An empty set is stored as 0, which reads back as command+shift.
        QTest::newRow("empty set") << 0 << "0" << "Super+Shift+Z";
    }
    void shortcutRoundTrip() {
        QFETCH(int, modifiers);
        QFETCH(QString, storedBits);
        QFETCH(QString, displayAfterRestart);
        MemoryStore store;
        {
            // The first manager is gone before anything is checked, so the restarted one can know
            // only what reached the store.
            SettingsManager settings(store);
            settings.setCaptureShortcut({QStringLiteral("z"), ShortcutModifiers::fromInt(modifiers)});
        }
        QCOMPARE(store.values.value(settings::kCaptureShortcutKey), QStringLiteral("z"));
        QCOMPARE(store.values.value(settings::kCaptureShortcutModifiers), storedBits);
        SettingsManager restarted(store);
        QCOMPARE(restarted.shortcutDisplayString(), displayAfterRestart);
    }

    // The order counts too: the success sound picker is expected to list exactly this, and
    // stepping down from "Hero" has to give "Morse".
    void availableSoundsInOrder() {
        QCOMPARE(SettingsManager::availableSounds(),
                 QStringList({"Basso", "Blow", "Bottle", "Frog", "Funk", "Glass", "Hero", "Morse", "Ping", "Pop",
                              "Purr", "Sosumi", "Submarine", "Tink"}));
    }

    // What one process writes, a second process started right after reads.
    void persistsAcrossProcesses() {
        QTemporaryDir dir;
        // The folder "inklift" doesn't exist yet, so the first write has to create it along with
        // the file.
        const QString path = dir.filePath(QStringLiteral("inklift/inklift.conf"));
        QCOMPARE(runChild(path, QStringLiteral("write")), QString());
        QCOMPARE(runChild(path, QStringLiteral("read")), QStringLiteral("7 Ctrl+Alt+K"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ini = file.readAll();
        // The raw text is checked besides the round trip, because key names and number format have
        // to stay the same for files already written.
        QVERIFY(ini.contains("captureShortcutKey=k"));
        QVERIFY(ini.contains("captureShortcutModifiers=12"));
    }

    // A file the store cannot read in full must neither crash it nor be written over: what can be
    // read is used, changes live for this run, and one line says so.
    void brokenFilesKeepWorkingInMemory_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind");  // "file", "directory" or "fifo"
        QTest::addColumn<QString>("storedSound");  // what is read of successSound
        QTest::addColumn<QString>("why");
        QTest::newRow("one line that is not INI")
            << QByteArray("[General]\nsuccessSound=Ping\nfoo\nhistoryLimit=7\n") << "file" << "Ping"
            << "has a line that is not a setting";
        // The length is given because the data holds a zero byte, at which a plain C string would
        // end. The first two lines count as unreadable, and the third is still read, giving "Pop".
        QTest::newRow("garbage bytes") << QByteArray("\xff\xfe\x00[\x01=\x02\n\x80\x81\nsuccessSound=Pop", 27) << "file"
                                       << "Pop" << "has 2 lines that are not settings";
        QByteArray large("[General]\nsuccessSound=Ping\n");
        // The filler is made of comment lines of 1003 bytes, so the file is valid INI apart from
        // its size. That "Hero" is expected and not "Ping" shows that nothing is taken from a file
        // over the limit.
        while (large.size() <= IniFileStore::kMaxFileBytes)
            large += "; " + QByteArray(1000, 'x') + "\n";
        QTest::newRow("larger than 1 MiB") << large << "file" << "Hero"
                                           << "cannot be used (The file is larger than 1048576 bytes.)";
        QTest::newRow("path is a directory") << QByteArray() << "directory" << "Hero" << "cannot be used (Is a directory)";
        // An ordinary open for reading waits on a pipe until somebody writes to it, so a store
        // that merely opened the path would hang at the start.
        QTest::newRow("path is a named pipe") << QByteArray() << "fifo" << "Hero" << "cannot be used (Not a regular file)";
    }
    void brokenFilesKeepWorkingInMemory() {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(QString, storedSound);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inklift.conf"));
        if (kind == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The store logs while it is being constructed, so the capture has to come first.
        LogCapture log;
        IniFileStore store(path);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Settings file %1 %2; the file is kept as it is and changes will not be saved")
                                              .arg(path, why)});
        SettingsManager settings(store);
        QCOMPARE(settings.successSound(), storedSound);
        settings.setHistoryLimit(25);
        QCOMPARE(settings.historyLimit(), 25);
        // The changed value is held by the store and not just by the manager that set it, so a
        // second manager on the same store, as in the next check, sees 25 as well.
        QCOMPARE(store.read(settings::kHistoryLimit), std::optional<QString>(QStringLiteral("25")));
        QCOMPARE(SettingsManager(store).historyLimit(), 25);
        if (kind == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The comparison is byte for byte, zero bytes and unreadable lines included.
            QCOMPARE(file.readAll(), content);
        }
        // Still the one line from the start: the change made since was not saved, and it added no
        // line of its own.
        QCOMPARE(log.lines().size(), 1);
    }

    // A folder that cannot be written: values still change for this run.
    void unwritableFolderKeepsValuesForTheRun() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("inklift")));
        // A plain file under the folder's name stops the folder from being created for any user,
        // so this case doesn't depend on permissions.
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
        blocker.close();
        IniFileStore store(dir.filePath(QStringLiteral("inklift/inklift.conf")));
        SettingsManager settings(store);
        settings.setAutoCopyToClipboard(false);
        QCOMPARE(settings.autoCopyToClipboard(), false);
        // Nothing reached the disk, so this second manager can only get the value from the store's
        // memory.
        SettingsManager sameRun(store);
        QCOMPARE(sameRun.autoCopyToClipboard(), false);
    }

    // Values as QSettings reads them back, whatever characters they hold.
    void valuesReadBackAsWritten_data() {
        QTest::addColumn<QString>("value");
        // These are strings that the INI format or QSettings gives a meaning of its own: commas
        // separate lists, semicolons begin comments, a leading @ marks encoded types and
        // backslashes escape. Two literals are split, as in "\x01" "1", because a hex escape would
        // otherwise swallow the digit after it.
        for (const char *value : {"Hero", "", " leading and trailing ", "a,b", "a;b", "a=b", "\"quoted\"", "back\\slash",
                                  "@Variant(x)", "@@", "@", "#hash", "[x]", "true", "2027-01-04T13:53:39.000+01:00",
                                  "line\nbreak", "tab\tx", "\x01" "1", "\x7f" "F", "ünïcödé 漢字 😀", "ö"})
            QTest::newRow(value) << QString::fromUtf8(value);
    }
    void valuesReadBackAsWritten() {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inklift.conf"));
        {
            IniFileStore store(path);
            // write returns nothing on success and the reason as text on failure.
            QCOMPARE(store.write(settings::kSuccessSound, value), std::nullopt);
        }
        QCOMPARE(IniFileStore(path).read(settings::kSuccessSound), std::optional<QString>(value));
        // QSettings is the independent reader here. An unquoted a,b would come back from it as a
        // list of two strings and not equal the one string.
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(settings::kSuccessSound), QVariant(value));
    }

    // What a person wrote into the file, before the start or while the program runs, stays; a save
    // changes only the lines of its keys.
    void aSaveKeepsWhatAPersonWrote() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inklift.conf"));
        writeFile(path, "; my settings\n[General]\n# the limit I like\nhistoryLimit=25\nsuccessSound=Ping\n\n"
                        "[Mine]\nnote=keep me\n");
        IniFileStore store(path);
        SettingsManager settings(store);
        QCOMPARE(settings.historyLimit(), 25);
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        // Appended after the store has read the file, so a save made from the store's first
        // reading alone would lose these lines.
        file.write("; added while Inklift runs\n[Later]\nother=1\n");
        file.close();
        settings.setHistoryLimit(10);
        settings.setPlaySoundEffects(false);
        // The changed limit keeps its line, below its comment. The new key goes after the last
        // setting of [General] and before the blank line, so it doesn't land in [Mine].
        QCOMPARE(fileContent(path), QByteArray("; my settings\n[General]\n# the limit I like\nhistoryLimit=10\n"
                                              "successSound=Ping\nplaySoundEffects=false\n\n[Mine]\nnote=keep me\n"
                                              "; added while Inklift runs\n[Later]\nother=1\n"));
        QCOMPARE(settings.saveFailure(), QString());
        SettingsManager restarted(*std::make_unique<IniFileStore>(path));
        QCOMPARE(restarted.historyLimit(), 10);
        QCOMPARE(restarted.playSoundEffects(), false);
    }

    // A line that is not a setting, written into the file while the program runs: the file is
    // not written over (its next start would not read it in full either), and the settings say why.
    void aLineThatIsNotASettingStopsTheSave() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inklift.conf"));
        writeFile(path, "[General]\nhistoryLimit=25\n");
        IniFileStore store(path);
        SettingsManager settings(store);
        // The file is sound when the store opens it and damaged only afterwards, so it is the save
        // that has to notice.
        const QByteArray edited("[General]\nhistoryLimit=25\nhalf a thought\n");
        writeFile(path, edited);
        LogCapture log;
        settings.setHistoryLimit(10);
        QCOMPARE(fileContent(path), edited);
        QCOMPARE(settings.saveFailure(), QStringLiteral("the file now has a line that is not a setting"));
        QCOMPARE(log.lines().size(), 1);
        // The refused save doesn't undo the change; the manager goes on with 10 while the file
        // still says 25.
        QCOMPARE(settings.historyLimit(), 10);
    }

    // A change that cannot be saved: the old file stays as it was, one line is logged, the settings
    // say why (the window shows it), and the change holds for the run; once the file can be written
    // again, the next change saves it too.
    void aChangeThatCannotBeSavedIsSaidAndKeptForTheRun_data() {
        // The reason is only a part of the expected message: the test looks for it inside
        // saveFailure, then requires the log line to quote saveFailure in full.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file") << "file" << "is not writable";
        QTest::newRow("read-only folder") << "folder" << "Permission denied";
        QTest::newRow("full disk") << "disk" << "No space left on device";
    }
    void aChangeThatCannotBeSavedIsSaidAndKeptForTheRun() {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("inklift"));
        QVERIFY(QDir().mkpath(folder));
        const bool fullDisk = obstacle == QLatin1String("disk");
        if (fullDisk) {
            // Skips this row only; the two rows about permissions need no mount.
            if (!s_privateMounts)
                QSKIP("needs a mount namespace of its own (root) for a small tmpfs");
            // 64 KiB are filled in a moment, and filling them touches no real disk. The file
            // system covers the folder made above, so the settings file is written after this.
            QCOMPARE(mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k"), 0);
        }
        // Guards run in reverse order: the one declared further down restores permissions and
        // removes the filler first, then this one unmounts, and the temporary folder is deleted
        // last. Detaching works even if something still has a file open there.
        auto unmount = qScopeGuard([&] {
            if (fullDisk)
                umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        });
        const QString path = folder + QStringLiteral("/inklift.conf");
        const QByteArray before("# mine\n[General]\nhistoryLimit=25\n");
        writeFile(path, before);
        const QString filler = folder + QStringLiteral("/filler");
        const auto block = [&] {
            if (obstacle == QLatin1String("file"))
                QFile::setPermissions(path, QFileDevice::ReadOwner);
            else if (obstacle == QLatin1String("folder"))
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            else {
                QFile fill(filler);
                // QFile buffers its writes, so the lack of space may show only on flush; without
                // that call the loop could go on after the disk is full. The filler stays there
                // and holds the space until unblock removes it.
                if (fill.open(QIODevice::WriteOnly))
                    while (fill.write(QByteArray(4096, 'x')) > 0 && fill.flush()) {
                    }
            }
        };
        // Undoes all three obstacles, whichever was set. The folder comes first, because removing
        // the filler needs write permission on it. It runs twice, once from the test and once from
        // the guard, so each step has to do no harm when repeated.
        const auto unblock = [&] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile::remove(filler);
        };
        // Set up before the obstacle itself, so that a check failing halfway still leaves a folder
        // that can be deleted.
        auto restore = qScopeGuard(unblock);
        block();

        // Made with the obstacle in place: reading is still allowed, so the start succeeds and
        // only the save fails.
        IniFileStore store(path);
        SettingsManager settings(store);
        QSignalSpy failureChanged(&settings, &SettingsManager::saveFailureChanged);
        LogCapture log;
        settings.setHistoryLimit(10);
        QCOMPARE(fileContent(path), before);
        QVERIFY2(settings.saveFailure().contains(reason), qPrintable(settings.saveFailure()));
        // One change of text, from empty to the reason, gives one signal.
        QCOMPARE(failureChanged.size(), 1);
        QCOMPARE(log.lines(), QStringList{QStringLiteral("Settings file %1 could not be saved (%2); the old file is "
                                                         "kept and changes hold until Inklift quits")
                                              .arg(path, settings.saveFailure())});
        settings.setPlaySoundEffects(false);  // still failing: nothing more is logged
        QCOMPARE(log.lines().size(), 1);
        QCOMPARE(SettingsManager(store).historyLimit(), 10);
        // A save that fails must not leave a temporary file behind. Hidden files are listed as
        // well, since such a file may begin with a dot; the filler is there only in the full-disk
        // row.
        const QStringList leftOver = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(leftOver == QStringList{QStringLiteral("inklift.conf")} ||
                     leftOver == (QStringList{QStringLiteral("filler"), QStringLiteral("inklift.conf")}),
                 qPrintable(leftOver.join(u' ')));

        unblock();
        settings.setSuccessSound(QStringLiteral("Pop"));
        QCOMPARE(settings.saveFailure(), QString());
        QCOMPARE(log.lines().last(), QStringLiteral("Settings file %1 saved again").arg(path));
        IniFileStore reread(path);
        // Only the sound was set after the obstacle went, yet the limit and the switch from the
        // two failed saves are expected in the file too: the store has to keep unsaved changes and
        // write them together.
        QCOMPARE(reread.read(settings::kHistoryLimit), std::optional<QString>(QStringLiteral("10")));
        QCOMPARE(reread.read(settings::kPlaySoundEffects), std::optional<QString>(QStringLiteral("false")));
        QCOMPARE(reread.read(settings::kSuccessSound), std::optional<QString>(QStringLiteral("Pop")));
        QVERIFY(fileContent(path).startsWith("# mine\n"));
    }

    void otherSettingsInTheFileSurvive() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inklift.conf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nsuccessSound=Ping\nplaySoundEffects=maybe\n");
        file.close();
        IniFileStore store(path);
        SettingsManager settings(store);
        // "maybe" is no boolean, so the default applies. Saving another key then must not drop the
        // settings that this run never touched.
        QCOMPARE(settings.playSoundEffects(), true);
        settings.setHistoryLimit(10);
        IniFileStore reread(path);
        QCOMPARE(reread.read(settings::kSuccessSound), std::optional<QString>(QStringLiteral("Ping")));
        QCOMPARE(reread.read(settings::kHistoryLimit), std::optional<QString>(QStringLiteral("10")));
    }
};

int main(int argc, char **argv) {
    // Children leave here, before mounts or capabilities are touched and before QtTest could take
    // "write" or "read" for the name of a test.
    if (int status = runChildIfAsked(argc, argv); status >= 0)
        return status;
    // Before any thread starts: a mount namespace belongs to the thread that makes it.
    s_privateMounts = geteuid() == 0 && privateMounts();
    // Ends the run on failure, because as root with these capabilities the read-only rows would
    // find no obstacle at all.
    if (!dropPermissionOverride()) {
        std::perror("capset");
        return 1;
    }
    // runChild needs the application object, since it asks it for the path of this binary.
    QCoreApplication app(argc, argv);
    SettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
