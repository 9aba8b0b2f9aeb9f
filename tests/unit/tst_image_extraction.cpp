// The two extraction commands on bad and good images, with the real recognizer where the outcome
// depends on it, and the language table that the recognizer reads.
#include "capture/ScreenCaptureManager.h"
#include "core/Log.h"
#include "platform/tesseract/TesseractBackend.h"
#include "reading/ExtractionLanguages.h"
#include "reading/MultilingualReader.h"
#include "reading/TextReader.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/TestSupport.h"
#include "ui/DecoderWarningsSilenced.h"
#include "ui/ImageExtraction.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSemaphore>
#include <QtEndian>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

using namespace inklift;
using namespace inklift::test;

// How a fixture's reading is compared with its text.
enum class FixtureMatch { Whole, WholeInEitherCase, Pieces, Pattern };
Q_DECLARE_METATYPE(FixtureMatch)

namespace {

struct Rig : CaptureServices {
    std::unique_ptr<ScreenCaptureManager> manager;
    LogCapture log;

    explicit Rig(TextEngine &textEngine) {
        // Extraction copies and stays silent whatever these say.
        settings.setAutoCopyToClipboard(false);
        settings.setPlaySoundEffects(true);
        manager = makeManager(textEngine);
        QObject::connect(manager.get(), &ScreenCaptureManager::textRead,
                         [this](const QString &text, bool copied) { outcomes.append("text: " + text + (copied ? " (copied)" : "")); });
        QObject::connect(manager.get(), &ScreenCaptureManager::nothingRead,
                         [this](const QString &reason) { outcomes.append("nothing: " + reason); });
        QObject::connect(manager.get(), &ScreenCaptureManager::clipboardKept,
                         [this](const QString &text) { outcomes.append("kept the clipboard: " + text); });
        QCoreApplication::processEvents();  // the permission probe
        log.clear();
    }
    // What the notification of each extraction would say, in order.
    QStringList outcomes;
    void expectUnchanged() const {
        QCOMPARE(manager->capturedText(), QString());
        QCOMPARE(manager->captureHistory().size(), 0);
        QCOMPARE(clipboard.writes, 0);
        QCOMPARE(soundOutput.played, QStringList());
    }
};

// Waits for the clipboard's answer, the extraction thread and the deliveries it queued.
void settle() {
    QCoreApplication::processEvents();
    waitForExtractions();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TextReader &realEngine() {
    static TextReader engine(std::make_shared<TesseractBackend>());
    return engine;
}

QByteArray encode(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage textImage(const QString &text, const QString &family) {
    QFont font(family);
    font.setPixelSize(32);
    // Leaves a white margin of 24 pixels left and right and 16 above and below, since the text is
    // drawn centred. A text of 300 x 38 pixels gives an image of 348 x 70.
    const QSize size = QFontMetrics(font).size(0, text) + QSize(48, 32);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// The checksum that PNG puts at the end of each chunk, computed bit by bit. Without correct
// checksums a decoder could reject the large test image for the wrong reason, before its size
// matters.
quint32 crc32(const QByteArray &data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        // The cast keeps bytes from 0x80 up from being sign-extended, which would disturb the
        // upper 24 bits.
        crc ^= static_cast<quint8>(byte);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied or skipped without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers type and data. Both are big-endian,
// and a chunk is 12 bytes longer than its data.
QByteArray pngChunk(const char *type, const QByteArray &data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(data.size(), chunk.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return chunk + body + crc;
}

// A valid PNG of 50000 x 50000 grey pixels, all zero, in a few kilobytes: decoding it would take
// 2.5 GB (10 GB as 32-bit pixels).
QByteArray decompressionBomb() {
    // The 13 bytes hold width, height, bit depth and four more settings. Those four stay zero,
    // which is valid and means grey pixels without interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(50000, header.data());
    qToBigEndian<quint32>(50000, header.data() + 4);
    header[8] = 8;  // bit depth; colour type 0 (grey)
    // Each row is one filter byte and 50000 pixel bytes, hence 50001; 40 rows are 2000040 bytes
    // before compression. The header still declares 50000 rows.
    QByteArray rows(50001 * 40, '\0');  // the first 40 rows; zlib shrinks them to almost nothing
    QByteArray compressed = qCompress(rows, 9).mid(4);  // qCompress puts the length in front
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed) +
           pngChunk("IEND", {});
}

// What is written to standard error while alive: image decoders write there directly.
class StderrCapture {
public:
    // Redirects the file descriptor itself, because C libraries write to it without passing
    // through Qt's message handler. The flush first sends text that is already buffered to its
    // real destination.
    StderrCapture() {
        if (!m_file.open())
            qFatal("no temporary file");
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    // Brings standard error back even if a failed check leaves the test early.
    ~StderrCapture() { restore(); }
    QByteArray text() {
        // Restoring first flushes what is still buffered into the file. The capture ends here:
        // later output goes to the real standard error again.
        restore();
        // The duplicated descriptor shares its position with the file, so after the writes it
        // stands at the end.
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore() {
        // Makes a second call harmless: after text() the destructor finds nothing left to restore.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// The smallest GIF: one white pixel on a logical screen of the given size.
QByteArray onePixelGif(quint16 screenWidth, quint16 screenHeight) {
    QByteArray gif("GIF89a");
    QByteArray size(4, '\0');
    // GIF stores numbers low byte first, unlike PNG and JPEG in the helpers around this one.
    qToLittleEndian<quint16>(screenWidth, size.data());
    qToLittleEndian<quint16>(screenHeight, size.data() + 2);
    // The length of 25 is given because the literal contains zero bytes, at which the plain
    // constructor would stop. With the 6 bytes of signature and 4 of size the whole file is 35
    // bytes.
    return gif + size + QByteArray("\x80\x00\x00" "\x00\x00\x00\xff\xff\xff" "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                                   "\x02\x02\x44\x01\x00" "\x3b", 25);
}

// A JPEG whose frame header declares another size than its (small) scan holds.
QByteArray jpegDeclaring(const QByteArray &jpeg, quint16 width, quint16 height) {
    QByteArray patched = jpeg;
    // Needs a JPEG with a baseline frame header, which starts with these two bytes. Two bytes of
    // length and one of sample precision follow, so the height is at offset 5 and the width at
    // offset 7.
    const qsizetype frame = patched.indexOf("\xff\xc0");
    qToBigEndian<quint16>(height, patched.data() + frame + 5);
    qToBigEndian<quint16>(width, patched.data() + frame + 7);
    return patched;
}

// Lets a test hold the recognition on the extraction thread and see where it ran.
class HeldTextEngine final : public TextEngine {
public:
    // Announces that recognition has begun, then blocks until the test grants a permit. Each
    // recognition uses up one, so a test has to release as many as it starts; otherwise the
    // extraction thread never finishes.
    std::variant<QList<TextObservation>, RecognitionError> recognize(const QImage &, RecognitionProfile) override {
        thread = QThread::currentThread();
        entered.release();
        proceed.acquire();
        return QList<TextObservation>{observation(QStringLiteral("Held text"), 0.9f, 0.1)};
    }
    QSemaphore entered;
    QSemaphore proceed;
    // Written before entered is released, so a test that has acquired entered may read it without
    // a race.
    QThread *thread = nullptr;
};

// The data in gzip's format, as a compressed SVG (.svgz) holds it.
QByteArray gzipped(const QByteArray &data) {
    const QByteArray deflated = qCompress(data, 9).mid(4 + 2).chopped(4);  // Qt's length, zlib's header and checksum
    QByteArray trailer(8, '\0');
    qToLittleEndian<quint32>(crc32(data), trailer.data());
    qToLittleEndian<quint32>(quint32(data.size()), trailer.data() + 4);
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + deflated + trailer;
}

QByteArray svgNaming(const QString &reference) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='520' "
           "height='90'><image width='520' height='90' xlink:href='" +
           reference.toUtf8() + "'/></svg>";
}

// Ends the whole test program if the file cannot be written, since the results after that would
// mean nothing. The file is closed on return, so the extraction thread finds it complete; the
// directory object has to live until that thread is done.
QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

}  // namespace

class ImageExtractionTest : public QObject {
    Q_OBJECT
private slots:
    void badImagesStopSilently_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray png = encode(textImage(QStringLiteral("Create Folder"), QStringLiteral("DejaVu Sans")), "png");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not an image") << QByteArray("plain text, not pixels\n");
        QTest::newRow("truncated PNG") << png.left(png.size() / 2);
        QTest::newRow("PNG header only") << png.left(33);
        QByteArray damaged = png;
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
        QTest::newRow("damaged PNG") << damaged;
        QTest::newRow("50000 x 50000 PNG") << decompressionBomb();
        // Decoders of these formats fill in what is missing and return an image: cut-off data
        // must not deliver the garbage text of a half-grey picture.
        const QImage text = textImage(QStringLiteral("Create Folder"), QStringLiteral("DejaVu Sans"));
        const QByteArray jpeg = encode(text, "jpg");
        QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() * 3 / 4);
        QTest::newRow("JPEG without its end marker") << jpeg.left(jpeg.size() - 2);
        QTest::newRow("truncated JPEG declaring 8000 x 8000") << jpegDeclaring(jpeg, 8000, 8000).left(jpeg.size() / 2);
        QTest::newRow("complete JPEG declaring 8000 x 8000") << jpegDeclaring(jpeg, 8000, 8000);
        QTest::newRow("GIF with an 8000 x 8000 screen") << onePixelGif(8000, 8000);
        QTest::newRow("GIF without its trailer") << onePixelGif(1, 1).chopped(1);
        QTest::newRow("GIF cut in its image data") << onePixelGif(1, 1).left(30);
        const QByteArray bmp = encode(text.scaled(100, 40), "bmp");
        QTest::newRow("truncated BMP") << bmp.left(bmp.size() - 100);
        const QByteArray xbm = encode(text, "xbm");
        QTest::newRow("truncated XBM") << xbm.left(xbm.size() * 3 / 4);
    }
    // From the clipboard and from a file: no output at all, no recognition, no change.
    void badImagesStopSilently() {
        QFETCH(QByteArray, bytes);
        QVERIFY(bytes.size() < 64 * 1024);
        FakeTextEngine engine;
        Rig rig(engine);
        rig.clipboard.clipboardImage = EncodedImage{bytes, QStringLiteral("image/png")};
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("image.png"), bytes);
        StderrCapture errors;
        extractTextFromClipboard(*rig.manager, rig.clipboard);
        settle();
        processImageFile(*rig.manager, path);
        settle();
        QCOMPARE(errors.text(), QByteArray());
        QCOMPARE(rig.log.lines(), QStringList());
        QCOMPARE(engine.images.size(), 0);
        rig.expectUnchanged();
        QCOMPARE(rig.outcomes, QStringList({"nothing: The clipboard image could not be read.",
                                            "nothing: The file could not be read as an image."}));
        QVERIFY(!rig.manager->isExtracting());
    }

    // The chooser starts in Pictures, then in the folder of the file chosen last, while it is one;
    // a cancelled choice changes neither.
    void imageChooserStartsInPicturesThenTheLastFolder() {
        QTemporaryDir home;
        const QString pictures = home.filePath(QStringLiteral("Bilder"));
        const QString screenshots = home.filePath(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(screenshots) && QDir().mkpath(home.filePath("config")));
        QFile userDirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
        QVERIFY(userDirs.open(QIODevice::WriteOnly));
        userDirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(pictures) + "\"\n");
        userDirs.close();
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        FakeTextEngine engine;
        Rig rig(engine);
        ScriptedImageFileChooser chooser;
        chooser.answer = screenshots + QStringLiteral("/a.png");
        QFile notAnImage(chooser.answer);
        QVERIFY(notAnImage.open(QIODevice::WriteOnly) && notAnImage.write("not an image") > 0);
        notAnImage.close();
        extractTextFromImageFile(*rig.manager, chooser);
        chooser.answer.clear();
        extractTextFromImageFile(*rig.manager, chooser);
        extractTextFromImageFile(*rig.manager, chooser);
        QVERIFY(QDir(screenshots).removeRecursively());
        extractTextFromImageFile(*rig.manager, chooser);
        QVERIFY(QDir(pictures).removeRecursively());
        extractTextFromImageFile(*rig.manager, chooser);
        settle();
        qputenv("XDG_CONFIG_HOME", configHome);
        QCOMPARE(chooser.startFolders, QStringList({pictures, screenshots, screenshots, pictures, QDir::homePath()}));
        QCOMPARE(rig.outcomes, QStringList{"nothing: The file could not be read as an image."});
    }

    // An SVG is never rendered: Qt's renderer opens the files the SVG names, and would wait
    // forever on a named pipe or read another private image; and its text needs fonts, which a
    // program without a display aborts for. From the clipboard and from a file it stops as any
    // other non-image does, before recognition.
    void svgImagesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("naming a named pipe") << "pipe";
        QTest::newRow("naming another image") << "image";
        QTest::newRow("naming another image by its file URL") << "file URL";
        QTest::newRow("compressed, naming another image") << "compressed";
        QTest::newRow("holding text") << "text";
    }
    void svgImagesAreRefused() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const PipeReleaser releaser(pipe);
        const QString secret = writeFile(
            dir, QStringLiteral("secret.png"), encode(textImage(QStringLiteral("Private 9911"), QStringLiteral("DejaVu Sans")), "png"));
        QByteArray svg;
        if (kind == QLatin1String("pipe"))
            svg = svgNaming(pipe);
        else if (kind == QLatin1String("image"))
            svg = svgNaming(secret);
        else if (kind == QLatin1String("file URL"))
            svg = svgNaming(QUrl::fromLocalFile(secret).toString());
        else if (kind == QLatin1String("compressed"))
            svg = gzipped(svgNaming(secret));
        else
            svg = "<svg xmlns='http://www.w3.org/2000/svg' width='520' height='90'><rect width='520' height='90' "
                  "fill='white'/><text x='20' y='55' font-size='34'>Private 9911</text></svg>";
        FakeTextEngine engine;
        Rig rig(engine);
        rig.clipboard.clipboardImage = EncodedImage{svg, QStringLiteral("image/svg+xml")};
        extractTextFromClipboard(*rig.manager, rig.clipboard);
        settle();
        processImageFile(*rig.manager, writeFile(dir, QStringLiteral("drawing.svg"), svg));
        settle();
        QCOMPARE(engine.images.size(), 0);
        rig.expectUnchanged();
        QCOMPARE(rig.outcomes, QStringList({"nothing: The clipboard image could not be read.",
                                            "nothing: The file could not be read as an image."}));
    }

    // The silencer drops the decoders' warnings on its own thread, and lets critical and fatal
    // messages through: a program that aborts says why.
    void decoderSilencerPassesCriticalAndFatalMessages() {
        static QStringList received;
        received.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { received.append(message); });
        {
            const DecoderWarningsSilenced silenced;
            qWarning("libpng warning: bad chunk");
            qCritical("critical message");
        }
        qWarning("warning after the decoding");
        qInstallMessageHandler(previous);
        QCOMPARE(received, QStringList({"critical message", "warning after the decoding"}));

        int output[2];
        QCOMPARE(pipe(output), 0);
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            static int messages = output[1];
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
                const QByteArray line = message.toUtf8();
                (void)!::write(messages, line.constData(), size_t(line.size()));
            });
            const DecoderWarningsSilenced silenced;
            qFatal("fatal message");
        }
        close(output[1]);
        QByteArray written;
        char chunk[256];
        for (ssize_t count; (count = read(output[0], chunk, sizeof chunk)) > 0;)
            written.append(chunk, count);
        close(output[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
        QCOMPARE(written, QByteArray("fatal message"));
    }

    void clipboardWithoutImageStopsSilently() {
        FakeTextEngine engine;
        Rig rig(engine);
        extractTextFromClipboard(*rig.manager, rig.clipboard);
        settle();
        QCOMPARE(rig.log.lines(), QStringList());
        QCOMPARE(engine.images.size(), 0);
        rig.expectUnchanged();
        // Having no image has its own message, distinct from an image that cannot be decoded.
        QCOMPARE(rig.outcomes, QStringList{"nothing: The clipboard holds no image."});
    }

    // Files that are not regular files of a sane size get one line at once, saying what they are;
    // none is waited on or read into memory.
    void unreadableFileIsReported_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("directory") << "directory" << "Is a directory";
        QTest::newRow("missing") << "missing" << "No such file or directory";
        QTest::newRow("named pipe nobody writes to") << "fifo" << "Not a regular file";
        QTest::newRow("endless device") << "/dev/zero" << "Not a regular file";
        // The limit of 268435456 bytes is 256 MiB; the file made for this row has 1 GiB, four
        // times as much.
        QTest::newRow("1 GB sparse file") << "sparse" << "The file is larger than 268435456 bytes.";
        QTest::newRow("symbolic link loop") << "loop" << "Too many levels of symbolic links";
        QTest::newRow("link to a named pipe") << "link to fifo" << "Not a regular file";
    }
    void unreadableFileIsReported() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
        // Created for each row, but used by the pipe row and the row that links to it. Opening it
        // for reading in the ordinary way would block, as nobody writes to it.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // Rows without a branch below use their kind as the path itself, which is how /dev/zero
        // gets through.
        QString path = kind;
        if (kind == QLatin1String("directory")) {
            path = dir.path();
        } else if (kind == QLatin1String("missing")) {
            path = dir.filePath(QStringLiteral("absent.png"));
        } else if (kind == QLatin1String("fifo")) {
            path = fifo;
        } else if (kind == QLatin1String("sparse")) {
            path = dir.filePath(QStringLiteral("huge.png"));
            QFile huge(path);
            // resize() sets the length without writing data, so on file systems with sparse files
            // the gigabyte takes almost no space.
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
        } else if (kind == QLatin1String("loop")) {
            path = dir.filePath(QStringLiteral("a.png"));
            // The first argument is the target and the second the link. a.png points to b.png and
            // b.png back to a.png, so resolving either never ends at a file.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("b.png")), path));
            QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("b.png"))));
        } else if (kind == QLatin1String("link to fifo")) {
            path = dir.filePath(QStringLiteral("link.png"));
            QVERIFY(QFile::link(fifo, path));
        }
        FakeTextEngine engine;
        Rig rig(engine);
        processImageFile(*rig.manager, path);
        settle();
        // The log gives the precise cause, while the outcome for the user below is the same
        // sentence for each kind.
        QCOMPARE(rig.log.lines(), QStringList{QStringLiteral("Failed to process image: ") + reason});
        QCOMPARE(engine.images.size(), 0);
        rig.expectUnchanged();
        QCOMPARE(rig.outcomes, QStringList{"nothing: The file could not be read as an image."});
    }

    // Complete images of every format the decoders offer pass the completeness checks and decode
    // whole: the size of the encoded image (a GIF's is its screen's), and its pixels from the top
    // left (the grey levels within the loss of the format: none for the lossless ones).
    void completeImagesDecode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage>("expected");
        QTest::addColumn<double>("meanGreyError");  // the largest mean difference of grey levels
        const QImage text = textImage(QStringLiteral("Create Folder"), QStringLiteral("DejaVu Sans"));
        for (const char *format : {"png", "bmp", "xpm", "ppm", "pgm"})
            QTest::newRow(format) << encode(text, format) << text.size() << text << 0.0;
        // One bit a pixel: the anti-aliased edges of the letters go to black or white.
        for (const char *format : {"xbm", "pbm"})
            QTest::newRow(format) << encode(text, format) << text.size() << text << 12.0;
        QTest::newRow("jpg") << encode(text, "jpg") << text.size() << text << 3.0;
        const QImage icon = text.scaled(64, 64);
        QTest::newRow("ico") << encode(icon, "ico") << icon.size() << icon << 0.0;
        QByteArray progressive;
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(text));
        QTest::newRow("progressive jpg") << progressive << text.size() << text << 3.0;
        QTest::newRow("jpg with bytes after its end")
            << encode(text, "jpg") + QByteArray(64, '\0') << text.size() << text << 3.0;
        QImage blackPixel(1, 1, QImage::Format_RGB32);
        blackPixel.fill(Qt::black);
        QTest::newRow("gif") << onePixelGif(1, 1) << QSize(1, 1) << blackPixel << 0.0;
        QTest::newRow("gif with a 6000 x 6000 screen") << onePixelGif(6000, 6000) << QSize(6000, 6000) << blackPixel << 0.0;
    }
    void completeImagesDecode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(QImage, expected);
        QFETCH(double, meanGreyError);
        const std::optional<QImage> image = decodeExtractionImage(bytes);
        QVERIFY(image);
        QCOMPARE(image->size(), size);
        double difference = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                difference += std::abs(qGray(image->pixel(x, y)) - qGray(expected.pixel(x, y)));
        const double mean = difference / (expected.width() * expected.height());
        QVERIFY2(mean <= meanGreyError, qPrintable(QString::number(mean)));
    }

    // Reading, decoding and recognising run on the extraction thread: the main loop keeps turning
    // while recognition is held, and the delivery then comes on the main thread in the designed
    // order (current text, history entry, clipboard).
    void extractionRunsOffTheMainThread() {
        HeldTextEngine engine;
        Rig rig(engine);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("a.png"),
                                       encode(textImage(QStringLiteral("x"), QStringLiteral("DejaVu Sans")), "png"));
        QStringList effects;
        // Notes at each signal how far the delivery has come, so that the order of the steps can
        // be compared, not just the final state.
        connect(rig.manager.get(), &ScreenCaptureManager::capturedTextChanged, this, [&] {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            effects << QStringLiteral("text %1, history %2, clipboard %3")
                           .arg(rig.manager->capturedText())
                           .arg(rig.manager->captureHistory().size())
                           .arg(rig.clipboard.writes);
        });
        connect(rig.manager.get(), &ScreenCaptureManager::captureHistoryChanged, this, [&] {
            effects << QStringLiteral("history %1, clipboard %2").arg(rig.manager->captureHistory().size()).arg(rig.clipboard.writes);
        });

        processImageFile(*rig.manager, path);
        // The clipboard is still empty at this point, so of the three commands two reach the
        // engine.
        extractTextFromClipboard(*rig.manager, rig.clipboard);  // nothing on it: a silent stop
        rig.clipboard.clipboardImage = EncodedImage{encode(textImage(QStringLiteral("y"), QStringLiteral("DejaVu Sans")), "png"),
                                                    QStringLiteral("image/png")};
        extractTextFromClipboard(*rig.manager, rig.clipboard);
        // Returns once the first recognition is under way and held. From here to the release the
        // extraction thread cannot go on.
        QVERIFY(engine.entered.tryAcquire(1, 20000));
        QVERIFY(engine.thread != qApp->thread());
        bool mainLoopTurned = false;
        // Fires only if the main loop is running, so a command that blocked the main thread would
        // show up here.
        QTimer::singleShot(0, this, [&] { mainLoopTurned = true; });
        QTRY_VERIFY(mainLoopTurned);
        QCOMPARE(effects, QStringList());
        // One permit for each of the two recognitions, given together so that the second does not
        // wait for the test again.
        engine.proceed.release(2);
        QTRY_COMPARE_WITH_TIMEOUT(rig.manager->captureHistory().size(), 2, 20000);
        // For the first image the text changes while history and clipboard writes are at 0, then
        // the history reaches 1, and the clipboard is written last. The second starts with one
        // write done, so deliveries do not mix. It signals a text change although the text is the
        // same.
        QCOMPARE(effects, (QStringList{"text Held text, history 0, clipboard 0", "history 1, clipboard 0",
                                       "text Held text, history 1, clipboard 1", "history 2, clipboard 1"}));
        QCOMPARE(rig.clipboard.writes, 2);
        QCOMPARE(rig.clipboard.text, QStringLiteral("Held text"));
        settle();
    }

    // What is copied while an extraction reads is newer than its text: the clipboard keeps it, and
    // the text is still the current text and in the history.
    void aNewerClipboardIsKept_data() {
        QTest::addColumn<QString>("meanwhile");  // "another program", "a copy from the history", "nothing"
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("another program copies") << "another program" << "copied meanwhile"
                                                << "kept the clipboard: Held text";
        QTest::newRow("a history entry is copied") << "a copy from the history" << "older entry"
                                                   << "kept the clipboard: Held text";
        QTest::newRow("nothing changes") << "nothing" << "Held text" << "text: Held text (copied)";
    }
    void aNewerClipboardIsKept() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, clipboard);
        QFETCH(QString, outcome);
        HeldTextEngine engine;
        Rig rig(engine);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("a.png"),
                                       encode(textImage(QStringLiteral("x"), QStringLiteral("DejaVu Sans")), "png"));
        processImageFile(*rig.manager, path);
        QVERIFY(engine.entered.tryAcquire(1, 20000));
        if (meanwhile == QLatin1String("another program")) {
            rig.clipboard.text = QStringLiteral("copied meanwhile");
            ++rig.clipboard.changes;
        } else if (meanwhile == QLatin1String("a copy from the history")) {
            rig.manager->copyToClipboard(QStringLiteral("older entry"));
        }
        engine.proceed.release();
        settle();
        QCOMPARE(rig.outcomes, QStringList{outcome});
        QCOMPARE(rig.clipboard.text, clipboard);
        QCOMPARE(rig.manager->capturedText(), QStringLiteral("Held text"));
        QCOMPARE(rig.manager->captureHistory().first().text, QStringLiteral("Held text"));
        const QStringList logged = outcome.startsWith(QLatin1String("kept"))
                                       ? QStringList{"The clipboard changed while the image was read; it keeps its newer content"}
                                       : QStringList();
        QCOMPARE(rig.log.lines(), logged);

        // An extraction started after the copy is newer than it, and copies.
        processImageFile(*rig.manager, path);
        engine.proceed.release();
        settle();
        QCOMPARE(rig.outcomes.last(), QStringLiteral("text: Held text (copied)"));
        QCOMPARE(rig.clipboard.text, QStringLiteral("Held text"));
    }

    void recognizerFailureIsReported() {
        FakeTextEngine engine;
        engine.error = QStringLiteral("engine broke");
        Rig rig(engine);
        QTemporaryDir dir;
        processImageFile(*rig.manager, writeFile(dir, QStringLiteral("a.png"),
                                                 encode(textImage(QStringLiteral("x"), QStringLiteral("DejaVu Sans")), "png")));
        settle();
        QCOMPARE(rig.log.lines(), QStringList{QStringLiteral("Failed to recognize text: engine broke")});
        // Extraction asks for its own recognition profile, and it asks once: a failure is not
        // retried.
        QCOMPARE(engine.profiles, QList<RecognitionProfile>{RecognitionProfile::ImageExtraction});
        rig.expectUnchanged();
        QCOMPARE(rig.outcomes, QStringList{"nothing: The file could not be read as an image."});
    }

    // The command returns before recognising; then the text becomes the current text, a history
    // entry and the clipboard content although auto-copy is off, and no sound plays.
    void clipboardImageWithTextIsDelivered_data() {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("png") << QStringLiteral("image/png") << QByteArray("png") << false;
        QTest::newRow("png, transparent background") << QStringLiteral("image/png") << QByteArray("png") << true;
        QTest::newRow("jpeg") << QStringLiteral("image/jpeg") << QByteArray("jpg") << false;
        QTest::newRow("bmp") << QStringLiteral("image/bmp") << QByteArray("bmp") << false;
    }
    void clipboardImageWithTextIsDelivered() {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, format);
        QFETCH(bool, transparent);
        Rig rig(realEngine());
        // An entry from before, so that the test can see the new one being placed in front of it.
        rig.manager->addToHistory(QStringLiteral("older"));
        QImage image = textImage(QStringLiteral("Create Folder"), QStringLiteral("DejaVu Sans"));
        if (transparent) {  // black text on nothing: it must not read as black on black
            image = image.convertToFormat(QImage::Format_ARGB32);
            // Turns brightness into opacity: white (255) becomes alpha 0, black (0) becomes 255,
            // and an edge pixel of 200 becomes 55. The colour is black throughout, so a reader
            // that ignored alpha would see a black area without text.
            for (int y = 0; y < image.height(); ++y) {
                QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] = qRgba(0, 0, 0, 255 - qGray(line[x]));
            }
        }
        rig.clipboard.clipboardImage = EncodedImage{encode(image, format.constData()), mimeType};
        extractTextFromClipboard(*rig.manager, rig.clipboard);
        // Still the old entry alone: the command has returned, but nothing is delivered until the
        // main loop runs.
        QCOMPARE(rig.manager->captureHistory().size(), 1);
        QVERIFY(rig.manager->isExtracting());  // until the text is known
        // The first extraction loads the language models, which takes long on a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(rig.manager->capturedText(), QStringLiteral("Create Folder"), 120000);
        settle();
        QVERIFY(!rig.manager->isExtracting());
        QCOMPARE(rig.outcomes, QStringList{"text: Create Folder (copied)"});
        QCOMPARE(rig.manager->captureHistory().size(), 2);
        QCOMPARE(rig.manager->captureHistory().first().text, QStringLiteral("Create Folder"));
        QCOMPARE(rig.clipboard.text, QStringLiteral("Create Folder"));
        QCOMPARE(rig.soundOutput.played, QStringList());
        QCOMPARE(rig.log.lines(), QStringList());
    }

    void imageWithoutTextChangesNothing() {
        Rig rig(realEngine());
        QImage blank(400, 200, QImage::Format_RGB32);
        // A plain light grey, so the image decodes and is recognised without trouble but yields no
        // text. That is an ordinary outcome: the log stays empty, and the message differs from the
        // one for unreadable files.
        blank.fill(QColor(240, 240, 240));
        QTemporaryDir dir;
        processImageFile(*rig.manager, writeFile(dir, QStringLiteral("blank.png"), encode(blank, "png")));
        settle();
        QCOMPARE(rig.log.lines(), QStringList());
        rig.expectUnchanged();
        QCOMPARE(rig.outcomes, QStringList{"nothing: No text was found in the image."});
    }

    // Each script reaches the models that read it, labels with Latin words inside included.
    void languagesOfEveryScriptAreRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::newRow("German") << QStringLiteral("Ungültiger Dateiname") << QStringLiteral("Noto Sans");
        QTest::newRow("Vietnamese") << QStringLiteral("Tạo thư mục") << QStringLiteral("Noto Sans");
        QTest::newRow("Russian") << QStringLiteral("Создать папку") << QStringLiteral("Noto Sans");
        QTest::newRow("Chinese") << QStringLiteral("创建文件夹") << QStringLiteral("Noto Sans CJK SC");
        QTest::newRow("Japanese with Latin") << QStringLiteral("Caps Lock がオンになっています")
                                             << QStringLiteral("Noto Sans CJK JP");
        QTest::newRow("Korean") << QStringLiteral("새 폴더 만들기") << QStringLiteral("Noto Sans CJK KR");
        QTest::newRow("Arabic") << QStringLiteral("ترتيب الصفحات") << QStringLiteral("Noto Sans Arabic");
        QTest::newRow("Thai") << QStringLiteral("ชื่อแฟ้มผิดรูปแบบ") << QStringLiteral("Noto Sans Thai");
        QTest::newRow("Thai with SARA AM") << QStringLiteral("กำหนดตำแหน่ง") << QStringLiteral("Noto Sans Thai");
        QTest::newRow("quotes") << QStringLiteral("‘Quoted’ text and “double” quotes") << QStringLiteral("Noto Sans");
    }
    void languagesOfEveryScriptAreRead() {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QString read = recognizeExtractionText(realEngine(), textImage(text, family)).value_or(QString());
        QCOMPARE(read.remove(QChar(0x200E)).remove(QChar(0x200F)).simplified(), text);
    }

    // Fixtures of screen text that once read wrongly, each read as a whole, as pieces of text (spaces
    // left out), against a pattern, or as a whole in either case. Text that layout analysis cuts up
    // or joins wrongly (mostly Korean), that the models of other scripts read as junk more
    // confidently than the Korean model reads it, or that the model of the other Chinese form or of
    // other Latin languages reads nearly as surely, reads with its pieces of text.
    //
    // The most confident language's reading loses words that the other readings read right: the
    // elided article of a word it reads unsurely, letters that look alike in a word its
    // dictionary lacks but has as the other reading reads it, an accent its language lacks, a sign
    // of a Latin word in Japanese text ("GTKt" for "GTK+").
    //
    // Crops of screen text. Labels with Latin words inside: the Thai model reads "Caps" as four
    // Thai letters, fairly surely, and the Latin models read the whole Ukrainian label more surely
    // than the Cyrillic ones, its Cyrillic word as Latin letters ("yBimkHeHo"). Full page analysis
    // cuts a short Thai label at the gaps between its letters into two lines side by side, which
    // read as signs, and the marks above a Thai line in large type off into a line of their own.
    // The Ukrainian model reads a Russian label a little more surely than the Russian one, with a
    // Ukrainian letter ("Понижаєт"), and Russian with English reads two words of a line below an
    // English one as Latin look-alikes ("Ter", "He"). The Thai model reads a short Russian label as
    // Thai letters with Thai digits among them ("3ล๒ท๒"), more surely than the Russian model reads
    // it right. The Latin models read the start of a Russian label as Latin look-alikes more surely
    // than the Cyrillic ones read it ("HesepHbi" for "Неверный"). The traditional Chinese model
    // reads traditional text only a few points more surely than the simplified one. The English
    // model reads the left edge of a paragraph's first letter as an opening quote as well
    // ("‘Whether"). The Thai model reads a Cyrillic label as plain Thai consonants, more surely than
    // the Cyrillic models read it right; Thai text carries vowel and tone marks.
    void readsFixtures_data() {
        QTest::addColumn<FixtureMatch>("match");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("expected");
        // Full page analysis took most of this paragraph for a picture and left one line, which
        // was then read as a line.
        QTest::newRow("short paragraph taken for a picture") << FixtureMatch::Pieces
            << QStringLiteral("korean-paragraph-small-type.png")
            << QStringList{"임시파일을만들수없는경우일가능성이가장높습니다.삭제하면영구히잃어버리게됩",
                           "니다.도구모음단추에사용할짧은레이블."};
        // ... took the first syllables of its lines for two columns of upright text.
        QTest::newRow("paragraph whose first syllables make columns") << FixtureMatch::Pieces
            << QStringLiteral("korean-paragraph-first-syllables-in-columns.png")
            << QStringList{"점안기를클릭하고,화면의어디든선택하고싶은색을골라서클릭하십시오.",
                           "을색상표항목으로드래그해서저장한다음나중에사용할수있습니다."};
        // ... cut this label into its two syllables, read apart as Thai.
        QTest::newRow("label cut into syllables") << FixtureMatch::Pieces
            << QStringLiteral("korean-label-cut-into-syllables.png") << QStringList{"인쇄"};
        // The Korean model reads this label right, at 47, and Thai and Italian read it as junk at 60
        // and 50.
        QTest::newRow("label with unsure spaces") << FixtureMatch::Pieces
            << QStringLiteral("korean-label-with-unsure-spaces.png") << QStringList{"바탕화면"};
        // The Korean model alone reads the Latin words as junk; the Latin and Thai models were
        // more confident.
        QTest::newRow("label with Latin words") << FixtureMatch::Pieces
            << QStringLiteral("korean-label-with-latin-words.png") << QStringList{"CapsLock", "있습니다"};
        // The accents of the second line reach up into the first: the two lines touch, and were
        // taken for pieces of one row, read as one line.
        QTest::newRow("lines whose accents touch") << FixtureMatch::Pieces
            << QStringLiteral("vietnamese-lines-whose-accents-touch.png")
            << QStringList{"Bạncầntêntậptinhợplệ.Biểutượngchuẩnđược", "hànhđộngnày.Mộtnhãnngắnhơnmàcóthểđược"};
        // Full page analysis reads the first line of this paragraph as digits, poorly; block mode
        // reads it.
        QTest::newRow("paragraph page analysis misreads") << FixtureMatch::Pieces
            << QStringLiteral("thai-paragraph-page-analysis-misreads.png")
            << QStringList{"แถบเครื่องมือนี้จะแสดงหรือไม่",
                           "เมื่อแถบเครื่องมือวางในแนวตั้ง"};
        // The traditional model reads this paragraph only 2 points more surely than the simplified
        // one, which reads it in simplified characters.
        QTest::newRow("traditional paragraph a little surer") << FixtureMatch::Pieces
            << QStringLiteral("traditional-chinese-paragraph-a-little-surer.png")
            << QStringList{"是否該指令被視為重要指令", "模式顯示對應文字"};
        // Analysis lists slivers of the line (the tops of its characters) first: the first pass
        // read those, and found no Chinese.
        QTest::newRow("line whose slivers come first") << FixtureMatch::Pieces
            << QStringLiteral("chinese-line-with-slivers-first.png")
            << QStringList{"存取指定", "最可能的原因是", "使用"};
        // Full page analysis finds the second line of this paragraph only, which line mode then
        // reads as nothing.
        QTest::newRow("paragraph analysis finds one line of") << FixtureMatch::Pieces
            << QStringLiteral("korean-paragraph-analysis-finds-one-line-of.png")
            << QStringList{"세로방향일때", "표시할지여부.임시파일을", "올바른파일이름을선택해야합니다."};
        // Light text on a dark background, which the Thai model reads as digits where the image is
        // whole and well where it is cut down to the start of the line.
        QTest::newRow("light text on dark") << FixtureMatch::Pieces << QStringLiteral("thai-line-light-on-dark.png")
            << QStringList{"ถ้าคุณลบ", "รายการดังกล่าวก็จะสูญหายอย่างถาวร"};
        // The Ukrainian model with English reads this paragraph a point more surely than the
        // Italian one, with "рій" and "поп" for "più" and "non".
        QTest::newRow("Latin paragraph a Cyrillic model reads words of") << FixtureMatch::Pieces
            << QStringLiteral("italian-paragraph-a-cyrillic-model-reads-words-of.png")
            << QStringList{"piùprobabileèchenonèpossibile"};
        // The Thai model reads this label as junk at 67, exactly as surely as the Arabic one reads
        // it.
        QTest::newRow("Arabic label the Thai model reads as surely") << FixtureMatch::Pieces
            << QStringLiteral("arabic-label-the-thai-model-reads-as-surely.png") << QStringList{"المعاينة"};
        // The first line has no umlauts: Spanish, Portuguese and Vietnamese read it more surely
        // than German, which was not read, and the umlauts of the rest became acute accents.
        QTest::newRow("German paragraph without umlauts at its start") << FixtureMatch::Pieces
            << QStringLiteral("german-paragraph-without-umlauts-at-its-start.png")
            << QStringList{"fürMenüeinträgeund-knöpfe", "Siemüssen", "gültigen", "auswählen."};
        QTest::newRow("elided article") << FixtureMatch::Pattern << "french-elided-article.png"
            << QStringList{QStringLiteral("valide\\. L.?étiquette utilisée")};
        QTest::newRow("look-alike letters") << FixtureMatch::Pattern << "spanish-look-alike-letters.png"
            << QStringList{QStringLiteral("uso interno\\)\\.")};
        QTest::newRow("accent") << FixtureMatch::Pattern
            << "french-label-accent.png" << QStringList{QStringLiteral("^Verr\\. maj\\. est activé$")};
        QTest::newRow("word the second opinion splits") << FixtureMatch::Pattern << "portuguese-word-split.png"
            << QStringList{QStringLiteral("^O item que você")};
        QTest::newRow("Latin word in Japanese") << FixtureMatch::Pattern << "japanese-line-with-latin-words.png"
            << QStringList{QStringLiteral("GtkActionGroup.*\\(GTK\\+ 内部$")};
        QTest::newRow("Thai with Latin") << FixtureMatch::Whole
            << "thai-label-with-latin-words.png" << QStringList{QStringLiteral("ปุ่ม Caps Lock ติดอยู่")};
        QTest::newRow("Ukrainian with Latin") << FixtureMatch::Whole << "ukrainian-label-with-latin-words.png"
            << QStringList{QStringLiteral("Caps Lock увімкнено")};
        QTest::newRow("Thai cut at its gaps") << FixtureMatch::Whole
            << "thai-label-cut-at-its-gaps.png" << QStringList{QStringLiteral("พิมพ์")};
        QTest::newRow("Thai marks cut off") << FixtureMatch::Whole << "thai-line-with-its-marks-cut-off.png"
            << QStringList{QStringLiteral("คุณต้องระบุชื่อแฟ้มที่ถูกต้อง ไอคอนสำเร็จรูปที่แสดงบนวิดเจ็ตที่แทนการ")};
        QTest::newRow("Russian read with Ukrainian letters") << FixtureMatch::Whole
            << "russian-label-read-with-ukrainian-letters.png"
            << QStringList{QStringLiteral("Понижает громкость")};
        QTest::newRow("quote read into the first letter") << FixtureMatch::Whole
            << "quote-read-into-the-first-letter.png"
            << QStringList{QStringLiteral("Whether the action group is visible. Position on the col")};
        QTest::newRow("traditional Chinese a little surer") << FixtureMatch::Whole
            << "traditional-chinese-a-little-surer.png"
            << QStringList{QStringLiteral("您沒有存取指定資料夾的權限。 最可")};
        QTest::newRow("Russian read as Thai with digits") << FixtureMatch::Whole
            << "russian-label-read-as-thai-with-digits.png"
            << QStringList{QStringLiteral("Закрыть")};
        QTest::newRow("Russian the Latin models read first") << FixtureMatch::Whole
            << "russian-label-the-latin-models-read-first.png"
            << QStringList{QStringLiteral("Неверный URI")};
        QTest::newRow("Russian read as Latin look-alikes") << FixtureMatch::Whole
            << "russian-words-read-as-latin-look-alikes.png"
            << QStringList{QStringLiteral("Credits Найден анонимный тег; теги не могут быть созданы.")};
        // Russian and Ukrainian differ on the case of its first letter.
        QTest::newRow("Cyrillic the Thai model takes for its letters")
            << FixtureMatch::WholeInEitherCase << "russian-label-read-as-thai-letters.png"
            << QStringList{QStringLiteral("имя значка логотипа")};
    }
    void readsFixtures() {
        QFETCH(FixtureMatch, match);
        QFETCH(QString, fixture);
        QFETCH(QStringList, expected);
        const QImage image(QFINDTESTDATA("fixtures/" + fixture));
        QVERIFY(!image.isNull());
        QString read = recognizeExtractionText(realEngine(), image).value_or(QString());
        read.remove(QChar(0x200E)).remove(QChar(0x200F));
        switch (match) {
        case FixtureMatch::Whole:
            QCOMPARE(read.simplified(), expected.first());
            break;
        case FixtureMatch::WholeInEitherCase:
            QCOMPARE(read.simplified().toLower(), expected.first());
            break;
        case FixtureMatch::Pieces:
            read.remove(QLatin1Char(' '));
            for (const QString &piece : expected)
                QVERIFY2(read.contains(piece), qPrintable(read));
            break;
        case FixtureMatch::Pattern:
            QVERIFY2(read.trimmed().contains(QRegularExpression(expected.first())), qPrintable(read));
            break;
        }
    }

    // Released extraction models load again for the next image.
    void readsAgainAfterReleasingItsModels() {
        const QImage image = textImage(QStringLiteral("Создать папку"), QStringLiteral("Noto Sans"));
        // Makes sure the models are loaded before they are released, so the second reading has
        // something to load again.
        QCOMPARE(recognizeExtractionText(realEngine(), image).value_or(QString()).simplified(),
                 QStringLiteral("Создать папку"));
        realEngine().releaseLanguageModels();
        QCOMPARE(recognizeExtractionText(realEngine(), image).value_or(QString()).simplified(),
                 QStringLiteral("Создать папку"));
    }

    void missingLanguageDataIsAnError() {
        QTemporaryDir empty;
        MultilingualReader reader(std::make_shared<TesseractBackend>(empty.path()));
        const auto result = reader.read(textImage(QStringLiteral("Create Folder"), QStringLiteral("DejaVu Sans")),
                                        MultilingualReader::AllLanguagesWhenUnsure);
        const auto *error = std::get_if<RecognitionError>(&result);
        QVERIFY(error);
        QVERIFY2(error->description.contains(empty.path()), qPrintable(error->description));
    }

    // Each of the fifteen extraction languages is installed where the engine looks for it.
    void everyExtractionLanguageIsInstalled() {
        QSet<QString> tags;
        for (const ExtractionLanguage &language : kExtractionLanguages) {
            tags.insert(QLatin1String(language.tag));
            const QString data = TesseractBackend::defaultTessdataDir() + QLatin1Char('/') +
                                 QLatin1String(language.tesseractLanguage) + QStringLiteral(".traineddata");
            QVERIFY2(QFile::exists(data), qPrintable(data));
        }
        QCOMPARE(tags.size(), 15);
    }

    // A reading's word gives way to another reading's word in the same place where that one is
    // surer: "Anzahl der <word> um" with the word at x 100..160 in both readings.
    void takesSurerWordsOfAnotherReading_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<double>("confidence");
        QTest::addColumn<bool>("inDictionary");
        QTest::addColumn<QString>("other");
        QTest::addColumn<double>("otherConfidence");
        QTest::addColumn<bool>("splitByOther");  // the other reading found two words there
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("wordsOfTheLanguage");  // those its dictionary has
        QTest::newRow("unknown word, other surer") << "intomo" << 56.0 << false << "intorno" << 88.0 << false
                                                   << "intorno" << QStringList{};
        QTest::newRow("Latin name in Cyrillic") << "СТК+" << 88.2 << false << "GTK+" << 89.1 << false << "GTK+"
                                                << QStringList{};
        QTest::newRow("unknown word, other a guess too") << "прокселементи" << 0.0 << false << "NpoKcl-eneMeHTH"
                                                         << 47.3 << false << "прокселементи" << QStringList{};
        QTest::newRow("unknown word, other less sure") << "habiltada." << 89.0 << false << "habilitada." << 75.6
                                                       << false << "habiltada." << QStringList{};
        QTest::newRow("dictionary word, other letters") << "Il" << 47.6 << true << "II" << 69.3 << false << "Il"
                                                        << QStringList{};
        QTest::newRow("dictionary word, other script") << "на" << 80.7 << true << "Ha" << 93.1 << false << "на"
                                                       << QStringList{};
        QTest::newRow("dictionary word, signs around it") << "(TRUE)" << 77.5 << true << "(TRUE)," << 93.3 << false
                                                          << "(TRUE)," << QStringList{};
        QTest::newRow("dictionary word, accents") << "fur" << 78.3 << true << "für" << 90.0 << false << "für"
                                                  << QStringList{};
        QTest::newRow("accented letters lost") << "ĐÚNG" << 60.0 << false << "DUNG" << 95.0 << false << "ĐÚNG"
                                               << QStringList{};
        QTest::newRow("accented letter changed") << "Menüproxys" << 80.0 << false << "Menúproxys" << 90.0 << false
                                                 << "Menüproxys" << QStringList{};
        QTest::newRow("other reading split the place") << "intomo" << 56.0 << false << "intorno" << 88.0 << true
                                                       << "intomo" << QStringList{};
        QTest::newRow("unknown word, the language has the other")
            << "intemo)." << 82.0 << false << "interno)." << 44.0 << false << "interno)." << QStringList{"interno)."};
        QTest::newRow("signs, the language has the other's") << "»." << 93.0 << false << ">." << 83.0 << false << "»."
                                                            << QStringList{">."};
        QTest::newRow("unknown word, the language has the other, letters apart")
            << "intemo" << 82.0 << false << "interior" << 44.0 << false << "intemo" << QStringList{"interior"};
        QTest::newRow("unsure dictionary word, letters before it") << "étiquette" << 44.0 << true << "Létiquette"
                                                                  << 81.0 << false << "Létiquette" << QStringList{};
        QTest::newRow("sure dictionary word, letters before it") << "étiquette" << 75.0 << true << "Létiquette"
                                                                << 81.0 << false << "étiquette" << QStringList{};
        QTest::newRow("elision's apostrophe lost") << "L'icona" << 80.0 << false << "Licona" << 92.0 << false
                                                   << "L'icona" << QStringList{};
        QTest::newRow("typographic apostrophe made plain") << "you’re" << 80.0 << true << "you're" << 92.0 << false
                                                           << "you’re" << QStringList{};
        QTest::newRow("apostrophe gained") << "Licona" << 80.0 << false << "L'icona" << 92.0 << false << "L'icona"
                                           << QStringList{};
        QTest::newRow("plain apostrophe made typographic") << "d'une" << 80.0 << true << "d’une" << 92.0 << false
                                                           << "d’une" << QStringList{};
    }
    void takesSurerWordsOfAnotherReading() {
        QFETCH(QString, word);
        QFETCH(double, confidence);
        QFETCH(bool, inDictionary);
        QFETCH(QString, other);
        QFETCH(double, otherConfidence);
        QFETCH(bool, splitByOther);
        QFETCH(QString, expected);
        QFETCH(QStringList, wordsOfTheLanguage);
        const auto lineOf = [](const QString &middle, float middleConfidence, bool middleInDictionary) {
            return LineWords{{QRectF(0, 0, 60, 12), "Anzahl", 95, true},
                             {QRectF(65, 0, 30, 12), "der", 95, true},
                             {QRectF(100, 0, 60, 12), middle, middleConfidence, middleInDictionary},
                             {QRectF(165, 0, 25, 12), "um", 95, true}};
        };
        LineWords otherLine = lineOf(other, float(otherConfidence), false);
        // The other reading misreads the words beside it, less surely.
        otherLine[1].text = "dor";
        otherLine[3] = {QRectF(165, 0, 25, 12), "urn", 90, false};
        if (splitByOther) {
            otherLine[2].box = QRectF(100, 0, 28, 12);
            otherLine.insert(3, {QRectF(132, 0, 28, 12), other, float(otherConfidence), false});
        }
        QList<LineWords> words{lineOf(word, float(confidence), inDictionary)};
        QList<RecognisedLine> lines{{QRectF(0, 0, 190, 12), {"Anzahl der " + word + " um", 0.9f}}};
        takeSurerWords(lines, words, {otherLine},
                       [&](const QString &candidate) { return wordsOfTheLanguage.contains(candidate); });
        QCOMPARE(lines.first().second.string, "Anzahl der " + expected + " um");
        QCOMPARE(words.first()[2].text, expected);
    }

    // A word that the other reading reads as two, "O" and "item" for "Oitem" at x 7..42, gives way to
    // both where they are the surer; it never gives way to a part of itself alone.
    void takesBothWordsOfASplit_data() {
        QTest::addColumn<bool>("inDictionary");
        QTest::addColumn<double>("restConfidence");  // the other reading's "O"
        QTest::addColumn<bool>("restRead");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both surer") << false << 86.0 << true << "O item que";
        QTest::newRow("the rest unsure") << false << 40.0 << true << "Oitem que";
        QTest::newRow("dictionary word") << true << 86.0 << true << "Oitem que";
        QTest::newRow("the rest not read") << false << 86.0 << false << "Oitem que";
    }
    void takesBothWordsOfASplit() {
        QFETCH(bool, inDictionary);
        QFETCH(double, restConfidence);
        QFETCH(bool, restRead);
        QFETCH(QString, expected);
        QList<LineWords> words{{{QRectF(7, 10, 35, 9), "Oitem", 70, inDictionary},
                                {QRectF(47, 12, 17, 10), "que", 97, true}}};
        QList<RecognisedLine> lines{{QRectF(7, 10, 57, 12), {"Oitem que", 0.8f}}};
        LineWords otherLine{{QRectF(7, 10, 35, 9), "item", 93, true}, {QRectF(47, 12, 17, 10), "que", 93, true}};
        if (restRead)
            otherLine.prepend({QRectF(3, 0, 8, 29), "O", float(restConfidence), false});
        takeSurerWords(lines, words, {otherLine});
        QCOMPARE(lines.first().second.string, expected);
    }

    // A word gains the accents that all the other readings (two at least) find in its place:
    // "Verr. maj. est <word>" with the word at x 100..150.
    void takesTheAccentsTheOthersAgree_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("others");  // each other reading's word in its place
        QTest::addColumn<QString>("expected");
        QTest::newRow("all add an accent") << "active" << QStringList{"activé", "activé"} << "activé";
        QTest::newRow("one other reading") << "active" << QStringList{"activé"} << "active";
        QTest::newRow("others disagree") << "active" << QStringList{"activé", "activè"} << "active";
        QTest::newRow("others change letters") << "intemo" << QStringList{"interno", "interno"} << "intemo";
        QTest::newRow("others drop an accent") << "für" << QStringList{"fur", "fur"} << "für";
        QTest::newRow("others change an accent") << "Größe" << QStringList{"Gróße", "Gróße"} << "Größe";
    }
    void takesTheAccentsTheOthersAgree() {
        QFETCH(QString, word);
        QFETCH(QStringList, others);
        QFETCH(QString, expected);
        const auto lineOf = [](const QString &last, float lastConfidence) {
            return LineWords{{QRectF(0, 0, 40, 12), "Verr.", 92, false},
                             {QRectF(45, 0, 35, 12), "maj.", 92, false},
                             {QRectF(85, 0, 10, 12), "est", 95, true},
                             {QRectF(100, 0, 50, 12), last, lastConfidence, true}};
        };
        QList<LineWords> words{lineOf(word, 95)};
        QList<RecognisedLine> lines{{QRectF(0, 0, 150, 12), {"Verr. maj. est " + word, 0.93f}}};
        QList<QList<LineWords>> otherReadings;
        for (const QString &other : others)
            otherReadings.append({lineOf(other, 85)});
        QList<const QList<LineWords> *> readings;
        for (const QList<LineWords> &reading : otherReadings)
            readings.append(&reading);
        takeAccentsTheOthersAgree(lines, words, readings);
        QCOMPARE(lines.first().second.string, "Verr. maj. est " + expected);
    }

    // A sure Latin word of a reading with English replaces the words of another script under it
    // ("6ลฏร" for "Caps", at x 30..75), unless one of them is as sure or they are not one after the
    // other in the line.
    void takesLatinWordsOverOtherScripts_data() {
        QTest::addColumn<double>("latinConfidence");
        QTest::addColumn<double>("surestUnder");  // the confidence of the last word under it
        QTest::addColumn<bool>("wordBetween");     // a word outside it stands between those under it
        QTest::addColumn<bool>("replaced");
        QTest::newRow("surer Latin word") << 96.7 << 92.7 << false << true;
        QTest::newRow("word under it as sure") << 92.0 << 92.7 << false << false;
        QTest::newRow("Latin word a guess") << 55.0 << 40.0 << false << false;
        QTest::newRow("words under it apart") << 96.7 << 92.7 << true << false;
    }
    void takesLatinWordsOverOtherScripts() {
        QFETCH(double, latinConfidence);
        QFETCH(double, surestUnder);
        QFETCH(bool, wordBetween);
        QFETCH(bool, replaced);
        LineWords line{{QRectF(0, 0, 25, 30), "ปุ่ม", 93, true},   {QRectF(33, 3, 6, 14), "6", 89.7f, false},
                       {QRectF(42, 6, 8, 11), "ล", 84, true},      {QRectF(54, 6, 8, 16), "ฏ", 81.8f, false},
                       {QRectF(64, 6, 7, 11), "ร", float(surestUnder), false},
                       {QRectF(80, 2, 40, 15), "Lock", 93.3f, true}};
        if (wordBetween)
            line.move(5, 3);
        QStringList texts;
        for (const RecognisedWord &word : line)
            texts.append(word.text);
        const QString text = texts.join(QString());
        QList<RecognisedLine> lines{{QRectF(0, 0, 120, 30), {text, 0.9f}}};
        QList<LineWords> words{line};
        const LineWords english{{QRectF(0, 0, 22, 20), "Uv", 39.2f, true},
                                {QRectF(28, 3, 44, 19), "Caps", float(latinConfidence), true},
                                {QRectF(80, 2, 40, 15), "Lock", 93.3f, true}};
        takeLatinWords(lines, words, {english}, LatinWordsOver::WordsOfTheScript);
        QCOMPARE(lines.first().second.string, replaced ? QStringLiteral("ปุ่ม Caps Lock") : text);
    }

    // In Japanese text English's Latin words replace only the Latin words that the Japanese model
    // misreads: not its kana, which English reads as Latin letters surely now and then, nor the
    // Japanese signs beside a word that both read alike, nor a word of which English reads only a
    // part, nor one where they differ only on l and I.
    void takesLatinWordsOverLatinMisreads() {
        const LineWords line{{QRectF(0, 0, 30, 20), "この", 95, true},
                             {QRectF(36, 0, 80, 20), "GtkAcion", 80, false},
                             {QRectF(122, 0, 12, 20), "と", 96, true},
                             {QRectF(140, 0, 150, 20), "GtkActionGroup、", 85, false},
                             {QRectF(296, 0, 90, 20), "Recentfles", 62, false},
                             {QRectF(392, 0, 90, 20), "PrintDlgEx", 72, false}};
        const QString text = QStringLiteral("この GtkAcion と GtkActionGroup、 Recentfles PrintDlgEx");
        QList<RecognisedLine> lines{{QRectF(0, 0, 482, 20), {text, 0.9f}}};
        QList<LineWords> words{line};
        const LineWords english{{QRectF(0, 0, 30, 20), "TO", 97, true},
                                {QRectF(36, 0, 80, 20), "GtkAction", 91, false},
                                {QRectF(140, 0, 146, 20), "GtkActionGroup,", 92, false},
                                {QRectF(296, 0, 54, 20), "Recent", 87, true},
                                {QRectF(392, 0, 90, 20), "PrintDIgEx", 92, false}};
        takeLatinWords(lines, words, {english}, LatinWordsOver::LatinMisreads);
        QCOMPARE(lines.first().second.string, QString(text).replace("GtkAcion", "GtkAction"));
    }

    // A reading with English takes Cyrillic words for Latin look-alikes now and then; the reading
    // without English finds the Cyrillic letters (the words placed a character 10 pixels wide).
    void takesCyrillicOverLatinLookAlikes_data() {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("cyrillicReading");
        QTest::addColumn<QString>("expected");
        QTest::newRow("small capitals") << QStringLiteral("Найден анонимный Ter; теги He могут")
                                        << QStringLiteral("Найден анонимный тег; теги не могут")
                                        << QStringLiteral("Найден анонимный тег; теги не могут");
        QTest::newRow("run the Cyrillic reading joins") << QStringLiteral("Y bac HeT доступа")
                                                        << QStringLiteral("Уваснет доступа")
                                                        << QStringLiteral("У вас нет доступа");
        QTest::newRow("capitals read as capitals") << QStringLiteral("HTTP сервер") << QStringLiteral("НТТР сервер")
                                                   << QStringLiteral("HTTP сервер");
        QTest::newRow("Latin word of other letters") << QStringLiteral("GTK+ теги") << QStringLiteral("СТК+ теги")
                                                     << QStringLiteral("GTK+ теги");
    }
    void takesCyrillicOverLatinLookAlikes() {
        QFETCH(QString, reading);
        QFETCH(QString, cyrillicReading);
        QFETCH(QString, expected);
        const auto wordsOf = [](const QString &text) {
            LineWords words;
            qsizetype at = 0;
            for (const QString &word : text.split(QLatin1Char(' '))) {
                words.append({QRectF(10 * at, 0, 10 * word.size(), 12), word, 90, false});
                at += word.size() + 1;
            }
            return words;
        };
        QList<RecognisedLine> lines{{QRectF(0, 0, 10 * reading.size(), 12), {reading, 0.9f}}};
        QList<LineWords> words{wordsOf(reading)};
        takeCyrillicOverLookAlikes(lines, words, {wordsOf(cyrillicReading)});
        QCOMPARE(lines.first().second.string, expected);
        QStringList wordTexts;
        for (const RecognisedWord &word : words.first())
            wordTexts.append(word.text);
        QCOMPARE(wordTexts.join(QLatin1Char(' ')), expected);
    }

    // A line that is not its words one space apart (stray symbols dropped) keeps its text.
    void keepsALineThatIsNotItsWords() {
        QList<LineWords> words{{{QRectF(0, 0, 10, 12), "®", 20, false}, {QRectF(15, 0, 60, 12), "intomo", 56, false}}};
        QList<RecognisedLine> lines{{QRectF(0, 0, 75, 12), {"intomo", 0.6f}}};
        takeSurerWords(lines, words, {{{QRectF(15, 0, 60, 12), "intorno", 88, false}}});
        QCOMPARE(lines.first().second.string, QStringLiteral("intomo"));
    }

    void scriptOfText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("script");  // -1: no clear script
        QTest::newRow("French") << QStringLiteral("Créer un dossier") << int(TextScript::Latin);
        // 12 Cyrillic letters against 8 Latin ones: a few foreign words do not change the script
        // of a label.
        QTest::newRow("Russian with Latin") << QStringLiteral("Включён режим Caps Lock") << int(TextScript::Cyrillic);
        QTest::newRow("Thai with Latin") << QStringLiteral("ปุ่ม Caps Lock ติดอยู่") << int(TextScript::Thai);
        // The kanji alone could be Chinese; the kana between them make the text Japanese.
        QTest::newRow("Japanese with kanji") << QStringLiteral("不正なファイル名です") << int(TextScript::Japanese);
        QTest::newRow("Chinese") << QStringLiteral("大写锁定已打开") << int(TextScript::Han);
        // Five Chinese characters stand against 23 Latin letters and still decide the script, so
        // the choice is not a plain majority of letters.
        QTest::newRow("Chinese with Latin names")
            << QStringLiteral("此 GtkAction 所关联的 GtkActionGroup") << int(TextScript::Han);
        QTest::newRow("Korean") << QStringLiteral("새 폴더") << int(TextScript::Hangul);
        QTest::newRow("Arabic") << QStringLiteral("اسم ملف غير صالح") << int(TextScript::Arabic);
        QTest::newRow("digits only") << QStringLiteral("12:45 - 3.5") << -1;
        // Five letters of each script: with no clear winner there is no answer, rather than
        // whichever script comes first.
        QTest::newRow("two scripts evenly") << QStringLiteral("Папка ملفات") << -1;
    }
    void scriptOfText() {
        QFETCH(QString, text);
        QFETCH(int, script);
        const std::optional<TextScript> found = countScripts(text).dominantScript();
        // The table column is a plain int, so a missing script is mapped to -1 before comparing.
        QCOMPARE(found ? int(*found) : -1, script);
    }
};

QTEST_MAIN(ImageExtractionTest)
#include "tst_image_extraction.moc"
