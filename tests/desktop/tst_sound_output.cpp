// Records the test desktop's sound server while the real sound output plays.
#include "platform/canberra/CanberraSoundOutput.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <cstdlib>

using namespace inklift;

namespace {

// Has parec write what the sink plays to a raw file, which the measuring methods read again from
// the start on each call. They can therefore be used while the recording is still growing.
class Recording {
public:
    explicit Recording(const QString &path) : m_path(path) {
        m_parec.setStandardOutputFile(path);
        // These arguments fix the layout that frameLevels() decodes: two channels of 16 bits, low
        // byte first, make 4 bytes per frame. The low latency makes sound reach the file soon
        // after it is played.
        m_parec.start(QStringLiteral("parec"), {"-d", "rig.monitor", "--latency-msec=20", "--format=s16le",
                                                "--rate=48000", "--channels=2", "--raw"});
        m_parec.waitForStarted();
    }
    ~Recording() {
        m_parec.terminate();
        m_parec.waitForFinished();
    }
    // Has to equal the --rate given to parec, or the measured lengths come out wrong.
    static constexpr int kRate = 48000;

    // Per stereo frame, the larger absolute sample, 0..1.
    QList<double> frameLevels() const {
        QFile file(m_path);
        QList<double> levels;
        if (!file.open(QIODevice::ReadOnly))
            return levels;
        const QByteArray bytes = file.readAll();
        // The casts to quint8 keep a negative char from spilling into the high byte, and the one
        // to int16 restores the sign. Widening to int before abs() matters for the lowest value:
        // bytes 00 80 give -32768, then 32768, which is level 1.0.
        auto sample = [&bytes](qsizetype i) {
            return std::abs(int(static_cast<std::int16_t>(static_cast<quint8>(bytes[i]) |
                                                           (static_cast<quint8>(bytes[i + 1]) << 8))));
        };
        // A frame cut off at the end is left out, as parec may be in the middle of writing: 10
        // bytes give two frames, and the last 2 bytes wait for the next read.
        for (qsizetype i = 0; i + 3 < bytes.size(); i += 4)
            levels.append(std::max(sample(i), sample(i + 2)) / 32768.0);
        return levels;
    }
    double peak() const {
        const QList<double> levels = frameLevels();
        return levels.isEmpty() ? 0.0 : *std::max_element(levels.begin(), levels.end());
    }
    // Length of the first sound once it has been followed by 0.3 s of silence, else 0.
    double endedSoundSeconds() const {
        const QList<double> levels = frameLevels();
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < levels.size(); ++i) {
            // Lower than the 0.05 that heardWithin() asks for, so the quiet start and end of a
            // sound count towards its length.
            if (levels[i] > 0.01) {
                if (first < 0)
                    first = i;
                last = i;
            } else if (first >= 0 && i - last > kRate * 3 / 10) {
                // The silence is not part of the length, and gaps of up to 14400 frames do not end
                // the sound. Loud from frame 4800 to 52800, it is reported at frame 67201 as 48000
                // / 48000 = 1.0 s.
                return double(last - first) / kRate;
            }
        }
        return 0;
    }
    // Returns at the first loud frame, but false only after the full time, which is what the
    // silence test relies on.
    bool heardWithin(int ms) const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            if (peak() > 0.05)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private:
    QString m_path;
    QProcess m_parec;
};

}  // namespace

class SoundOutputTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("PULSE_RUNTIME_PATH"))
            test::skipAll("needs the sound server of the test desktop");
    }

    // The configured sound, the beep for an unknown name and the failure sound, told apart by
    // their length (the theme's completion sound lasts about a second, its error sound a quarter
    // of one, its bell a tenth).
    void feedbackSoundIsHeard_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("failure");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        // The three ranges, 0.05 to 0.18, 0.2 to 0.45 and 0.8 to 3.0 s, do not overlap, so a
        // length matches one sound at most.
        QTest::newRow("Hero") << "Hero" << false << 0.8 << 3.0;
        QTest::newRow("unknown name gives the beep") << "Nope" << false << 0.05 << 0.18;
        // Both failure rows expect the same range: the chosen success sound must have no influence
        // on the failure sound.
        QTest::newRow("failure with Hero chosen") << "Hero" << true << 0.2 << 0.45;
        QTest::newRow("failure with an unknown name") << "Nope" << true << 0.2 << 0.45;
    }
    void feedbackSoundIsHeard() {
        QFETCH(QString, name);
        QFETCH(bool, failure);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        test::MemoryStore store;
        SettingsManager settings(store);
        settings.setSuccessSound(name);
        CanberraSoundOutput output;
        SoundManager sound(settings, output);
        QTemporaryDir dir;
        // Started before the sound is played, so that its beginning can be recorded. Declared
        // after the folder, so parec has stopped before the folder is removed.
        Recording recording(dir.filePath(QStringLiteral("sound.raw")));
        if (failure)
            sound.playFailureSound();
        else
            sound.playSuccessSound();
        QVERIFY(recording.heardWithin(5000));
        // A length of 0 means that the sound is still going or its 0.3 s of silence have not
        // passed yet, so the test polls until it is positive.
        QTRY_VERIFY_WITH_TIMEOUT(recording.endedSoundSeconds() > 0, 5000);
        const double seconds = recording.endedSoundSeconds();
        QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds, qPrintable(QString::number(seconds)));
    }

    void nothingIsHeardWhenNothingIsAsked() {
        QTemporaryDir dir;
        // Only constructed, never asked to play: creating the output must not make a sound by
        // itself.
        CanberraSoundOutput output;
        Recording recording(dir.filePath(QStringLiteral("silence.raw")));
        QVERIFY(!recording.heardWithin(1500));
    }
};

QTEST_GUILESS_MAIN(SoundOutputTest)
#include "tst_sound_output.moc"
