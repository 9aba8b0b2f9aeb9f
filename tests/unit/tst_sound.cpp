/*
 * Checks how sound names from the settings turn into theme sounds and when a beep or silence takes
 * their place. Each playing test joins a SoundManager to settings over an in-memory store and to
 * an output that records names, then compares the recorded list.
 */
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QSet>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    // Every selectable name stands for its own sound, and the sound exists in the installed theme.
    void everyNameHasADistinctThemeSound() {
        QSet<QString> seen;
        for (const QString &name : SettingsManager::availableSounds()) {
            const auto event = SoundManager::themeSoundFor(name);
            // Checked first, because the lines below dereference the optional.
            QVERIFY2(event.has_value(), qPrintable(name));
            QVERIFY2(!seen.contains(*event), qPrintable(*event));
            seen.insert(*event);
            // Needs the freedesktop sound theme installed on the machine that runs the test.
            QVERIFY2(QFileInfo::exists(QStringLiteral("/usr/share/sounds/freedesktop/stereo/%1.oga").arg(*event)),
                     qPrintable(*event));
        }
        QCOMPARE(SoundManager::themeSoundFor(QStringLiteral("Hero")), std::optional<QString>("complete"));
    }

    void successSoundFollowsTheSettingAtEachCall_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("played");
        QTest::newRow("Hero") << "Hero" << "complete";
        QTest::newRow("Tink") << "Tink" << "audio-volume-change";
        // An unknown name is recorded as "<beep>", so a success is still heard. Names are
        // case-sensitive, which is why "hero" beeps too.
        QTest::newRow("unknown name beeps") << "Nope" << "<beep>";
        QTest::newRow("empty name beeps") << "" << "<beep>";
        QTest::newRow("lower-case name is not a sound") << "hero" << "<beep>";
    }
    void successSoundFollowsTheSettingAtEachCall() {
        QFETCH(QString, name);
        QFETCH(QString, played);
        MemoryStore store;
        SettingsManager settings(store);
        RecordingSoundOutput output;
        SoundManager sound(settings, output);
        // Set after the manager was built, so a name cached at construction would fail here.
        settings.setSuccessSound(name);
        sound.playSuccessSound();
        QCOMPARE(output.played, QStringList{played});
    }

    // The failure sound is the theme's error sound whatever the chosen name, and no selectable
    // name stands for it.
    void failureSoundIsNeverASuccessSound() {
        MemoryStore store;
        SettingsManager settings(store);
        RecordingSoundOutput output;
        SoundManager sound(settings, output);
        // The empty name is added to cover a setting without any sound.
        for (const QString &name : SettingsManager::availableSounds() + QStringList{QString()}) {
            settings.setSuccessSound(name);
            sound.playFailureSound();
            // takeLast() removes the entry, so each round looks at its own sound.
            QCOMPARE(output.played.takeLast(), QStringLiteral("dialog-error"));
            QVERIFY2(SoundManager::themeSoundFor(name) != std::optional<QString>("dialog-error"), qPrintable(name));
        }
    }

    void namedSoundIsSilentForUnknownNames() {
        MemoryStore store;
        SettingsManager settings(store);
        RecordingSoundOutput output;
        SoundManager sound(settings, output);
        // Unlike playSuccessSound(), an unknown name gives false and no beep; the list below holds
        // only "Glass".
        QVERIFY(!sound.playNamedSound(QStringLiteral("Nope")));
        QVERIFY(sound.playNamedSound(QStringLiteral("Glass")));
        QCOMPARE(output.played, QStringList{QStringLiteral("service-login")});
    }
};

// Runs without a GUI application, as no widget is involved.
QTEST_GUILESS_MAIN(SoundTest)
#include "tst_sound.moc"
