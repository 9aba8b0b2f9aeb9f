#include "core/BuildInfo.h"
#include "hotkey/GlobalShortcutManager.h"
#include "platform/x11/X11HotKeyBackend.h"
#include "ui/SettingsWindow.h"
#include "ui/BusySpinner.h"
#include "support/UiRig.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

struct SettingsRig : UiRig {
    X11HotKeyBackend hotKeys;  // without an X server it registers nothing
    GlobalShortcutManager shortcuts{settings, hotKeys};
    std::unique_ptr<SettingsWindow> window;

    SettingsWindow &open() {
        window = std::make_unique<SettingsWindow>(settings, shortcuts, sound, updates, autostart, notifications);
        window->show();
        QApplication::setActiveWindow(window.get());
        return *window;
    }
    template <typename T>
    T *child(const QString &name) {
        return window->findChild<T *>(name);
    }
    QCheckBox *toggle(const QString &title) {
        for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
            if (box->text() == title)
                return box;
        }
        return nullptr;
    }
    QPushButton *button(const QString &title) {
        for (QPushButton *candidate : window->findChildren<QPushButton *>()) {
            if (candidate->text() == title)
                return candidate;
        }
        return nullptr;
    }
    bool updateBoxShown() { return child<QWidget>(QStringLiteral("updateBox"))->isVisibleTo(window.get()); }
};

}  // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void firstOpeningShowsTheDefaults() {
        SettingsRig rig;
        rig.open();
        QCOMPARE(rig.window->size(), QSize(450, 400));
        QVERIFY(rig.toggle(QStringLiteral("Play sound effects"))->isChecked());
        QVERIFY(rig.toggle(QStringLiteral("Automatically copy to clipboard"))->isChecked());
        QCOMPARE(rig.child<QComboBox>(QStringLiteral("historyLimit"))->currentText(), QStringLiteral("50"));
        auto *sounds = rig.child<QComboBox>(QStringLiteral("successSound"));
        QCOMPARE(sounds->currentText(), QStringLiteral("Hero"));
        QStringList listed;
        for (int i = 0; i < sounds->count(); ++i)
            listed << sounds->itemText(i);
        QCOMPARE(listed, SettingsManager::availableSounds());
        QVERIFY(rig.toggle(QStringLiteral("Show a notification after capture"))->isChecked());
        QVERIFY(!rig.toggle(QStringLiteral("Start Inklift at login"))->isChecked());
        QVERIFY(!rig.updateBoxShown());
        const BuildInfo build = BuildInfo::current();
        QCOMPARE(rig.child<QLabel>(QStringLiteral("versionText"))->text(),
                 QStringLiteral("Inklift v%1 (%2)").arg(build.shortVersion, build.build));
        QCOMPARE(SettingsWindow::versionText(QStringLiteral("1.2"), QStringLiteral("15")),
                 QStringLiteral("Inklift v1.2 (15)"));
    }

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

        auto *limit = rig.child<QComboBox>(QStringLiteral("historyLimit"));
        QTest::keyClick(limit, Qt::Key_Up);
        QTest::keyClick(limit, Qt::Key_Up);
        QCOMPARE(rig.settings.historyLimit(), 10);
        QCOMPARE(rig.store.values.value(QStringLiteral("historyLimit")), QStringLiteral("10"));

        QTest::keyClick(rig.child<QComboBox>(QStringLiteral("successSound")), Qt::Key_Down);
        QCOMPARE(rig.settings.successSound(), QStringLiteral("Morse"));
        QVERIFY(rig.soundOutput.played.isEmpty());
    }

    // Without a notification service the setting shows off and cannot be changed; it keeps its value.
    void notificationSettingNeedsAService() {
        SettingsRig rig;
        rig.desktopNotifications.available = false;
        rig.open();
        QCheckBox *toggle = rig.toggle(QStringLiteral("Show a notification after capture"));
        QVERIFY(!toggle->isChecked());
        QVERIFY(!toggle->isEnabled());
        QVERIFY(rig.settings.showCaptureNotification());
        QVERIFY(rig.store.values.isEmpty());
    }

    // The toggle writes and removes the real autostart entry, and shows the entry that is there.
    void startAtLoginWritesTheAutostartEntry() {
        SettingsRig rig;
        rig.open();
        QCheckBox *toggle = rig.toggle(QStringLiteral("Start Inklift at login"));
        const QString entry = rig.configHome.filePath(QStringLiteral("autostart/inklift.desktop"));
        toggle->click();
        QVERIFY(QFile::exists(entry));
        QVERIFY(rig.autostart.startAtLogin());
        toggle->click();
        QVERIFY(!QFile::exists(entry));
        QVERIFY(rig.store.values.isEmpty());  // the entry is the one place the choice lives

        QVERIFY(rig.autostartEntry.write() == std::nullopt);
        rig.open();
        QVERIFY(rig.toggle(QStringLiteral("Start Inklift at login"))->isChecked());
    }

    void showsChangesMadeElsewhereAndUnlistedValues() {
        SettingsRig rig;
        rig.open();
        rig.settings.setPlaySoundEffects(false);
        QVERIFY(!rig.toggle(QStringLiteral("Play sound effects"))->isChecked());
        auto *limit = rig.child<QComboBox>(QStringLiteral("historyLimit"));
        rig.settings.setHistoryLimit(25);
        QCOMPARE(limit->currentText(), QStringLiteral("25"));
        const int writes = rig.store.writes;
        rig.settings.setHistoryLimit(7);
        QCOMPARE(limit->currentIndex(), -1);
        rig.settings.setSuccessSound(QStringLiteral("Nope"));
        QCOMPARE(rig.child<QComboBox>(QStringLiteral("successSound"))->currentIndex(), -1);
        QCOMPARE(rig.store.writes, writes + 2);  // showing them wrote nothing back
        QCOMPARE(rig.settings.historyLimit(), 7);
    }

    void playSoundPreviewsTheChosenSoundEvenWithSoundsOff() {
        SettingsRig rig;
        rig.settings.setPlaySoundEffects(false);
        rig.settings.setSuccessSound(QStringLiteral("Glass"));
        rig.open();
        rig.button(QStringLiteral("Play Sound"))->click();
        QCOMPARE(rig.soundOutput.played, QStringList{QStringLiteral("service-login")});
        rig.settings.setSuccessSound(QStringLiteral("Nope"));
        rig.button(QStringLiteral("Play Sound"))->click();
        QCOMPARE(rig.soundOutput.played.size(), 1);
    }

    void closeButtonDoneAndTheirKeysClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Escape") << int(Qt::Key_Escape) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
        QTest::newRow("Done") << 0 << 0;
    }
    void closeButtonDoneAndTheirKeysClose() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SettingsRig rig;
        rig.open();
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

        rig.feed.body = LocalFeedServer::feedOf(QStringLiteral("1.4.0"), notes, isRequired);
        check->click();
        QVERIFY(!check->isEnabled());
        QVERIFY(spinner->isVisibleTo(rig.window.get()));
        QTRY_VERIFY(rig.updates.updateAvailable());
        QTRY_VERIFY(check->isEnabled());
        QVERIFY(!spinner->isVisibleTo(rig.window.get()));
        QVERIFY(rig.updateBoxShown());
        QCOMPARE(rig.child<QLabel>(QStringLiteral("updateTitle"))->text(), QStringLiteral("Update Available: 1.4.0"));
        QCOMPARE(rig.child<QLabel>(QStringLiteral("requiredBadge"))->isVisibleTo(rig.window.get()), isRequired);
        QCOMPARE(rig.child<QLabel>(QStringLiteral("releaseNotes"))->text(), notes);

        rig.button(QStringLiteral("Download Update"))->click();
        QCOMPARE(rig.urlOpener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/download"))});
    }

    void aCheckFindingNothingNewerLeavesTheSectionAsBefore() {
        SettingsRig rig;
        rig.feed.body = LocalFeedServer::feedOf(QStringLiteral("1.0"), QStringLiteral("same"), false);
        rig.open();
        rig.button(QStringLiteral("Check for Updates"))->click();
        QTRY_VERIFY(!rig.updates.isChecking());
        QVERIFY(rig.button(QStringLiteral("Check for Updates"))->isEnabled());
        QVERIFY(!rig.updateBoxShown());
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "tst_settings_window.moc"
