/*
 * Carries a capture from a screen grab to delivered text as a chain of callbacks and queued calls.
 * A run starts by taking a new run number, grabs the screen, lets the person select a rectangle
 * (or reuses the last one), crops the grab and reads the crop on a worker thread. The result
 * returns to the manager's thread, where it updates the current text, history and clipboard. Late
 * steps of an old run are told apart by the run number and the capturing flag, so a new
 * asynchronous step has to carry the number along. Clipboard requests have a numbering of their
 * own, which decides whose text may replace whose.
 */
#include "capture/ScreenCaptureManager.h"

#include "capture/TextRecognition.h"
#include "core/Log.h"
#include "platform/Clipboard.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"

#include <QCoreApplication>
#include <QThread>

#include <cmath>
#include <memory>
#include <new>

namespace inklift {

ScreenCaptureManager::ScreenCaptureManager(SettingsManager &settings, SoundManager &sound, Services services,
                                           QObject *parent)
    : QObject(parent), m_settings(settings), m_sound(sound), m_services(services) {
    // Registered so that the type can travel in queued signals and variants.
    qRegisterMetaType<CapturedTextItem>();
    m_recognitionThread.setMaxThreadCount(1);
    // Qt refuses to move an object that has a parent, so only a parentless manager is moved to the
    // application's thread. The calls queued below then run there once its event loop turns, after
    // construction has finished.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    QMetaObject::invokeMethod(this, &ScreenCaptureManager::checkScreenRecordingPermission, Qt::QueuedConnection);
    // The recognizer loads in the background right after start-up, so the first capture is as
    // fast as the next.
    QMetaObject::invokeMethod(
        this, [this] { m_services.textEngine.warmUp(); }, Qt::QueuedConnection);
}

ScreenCaptureManager::~ScreenCaptureManager() {
    // A reading under way still uses the text engine; its delivery is dropped with the manager.
    m_recognitionThread.waitForDone();
    // The pointer is null when no overlay is up or Qt has already deleted the window, and deleting
    // null does nothing.
    delete m_selectionWindow.data();
}

void ScreenCaptureManager::checkScreenRecordingPermission() {
    m_services.grabber.checkCapturePermission([](std::optional<GrabError> error) {
        if (error)
            logLine("Screen recording permission required: ", error->description);
        else
            logLine("Screen recording permission granted");
    });
}

// The renderings are dropped before the first signal, so a receiver of capturedTextChanged never
// sees the new text paired with the old capture's line-break toggle. Code that wants to offer the
// toggle must store its renderings after this call, as deliverRecognition does.
void ScreenCaptureManager::setCapturedText(const QString &text) {
    const bool hadRenderings = m_lineRenderings.has_value();
    m_lineRenderings.reset();
    m_capturedText = text;
    emit capturedTextChanged();
    if (hadRenderings)
        emit lineRenderingsChanged();
}

void ScreenCaptureManager::setLinesJoined(bool joined) {
    if (!m_lineRenderings || m_lineRenderings->joined == joined)
        return;
    m_lineRenderings->joined = joined;
    // The text is assigned directly because setCapturedText would discard the renderings and end
    // the toggle after one switch.
    m_capturedText = joined ? m_lineRenderings->linesJoined : m_lineRenderings->asOnScreen;
    emit capturedTextChanged();
    emit lineRenderingsChanged();
    if (m_settings.autoCopyToClipboard())
        copyToClipboard(m_capturedText);
}

void ScreenCaptureManager::setIsCapturing(bool value) {
    if (m_isCapturing == value)
        return;
    m_isCapturing = value;
    emit isCapturingChanged();
}

void ScreenCaptureManager::startCapture() {
    // Calls from other threads are queued to the manager's own, so the flag tested below is
    // touched by one thread and needs no lock.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &ScreenCaptureManager::startCapture, Qt::QueuedConnection);
        return;
    }
    if (m_isCapturing) {
        logLine("⚠️ Capture already in progress");
        return;
    }
    logLine("🎯 Starting capture");
    // Set before the grab is requested, since its result may come later: a second start in between
    // is refused rather than opening a second overlay.
    setIsCapturing(true);
    showSelectionWindow();
}

void ScreenCaptureManager::showSelectionWindow() {
    const std::optional<MainScreenInfo> screen = m_services.grabber.mainScreen();
    if (!screen) {
        logLine("❌ No main screen found");
        setIsCapturing(false);
        return;
    }
    // The overlay shows, and the capture crops, the screen as it was before the overlay appeared,
    // so the recognised image never contains the overlay's own drawing.
    QPointer<ScreenCaptureManager> self(this);
    const quint64 run = ++m_runNumber;
    // A grab the desktop refuses ends the run through the capture failure path, without an overlay.
    m_services.grabber.grabMainScreen([self, run, frame = screen->frame](ScreenGrabber::GrabResult grab) {
        // The result is dropped if the manager is gone, the run was closed, a newer run has begun,
        // or an overlay is already up. The flag and the number are both needed: closing a run
        // leaves the number as it is, and a newer run sets the flag again.
        if (!self || !self->m_isCapturing || self->m_runNumber != run || self->m_selectionWindow)
            return;
        if (const auto *error = std::get_if<GrabError>(&grab)) {
            self->failCapture(run, error->description);
            return;
        }
        // The scale is the grab's own: a desktop may report a changed scale only with its image.
        logLine("📱 Main screen frame: ", frame);
        logLine("📱 Main screen backing scale factor: ", std::get<QImage>(grab).devicePixelRatio());
        self->presentOverlay(frame, std::get<QImage>(std::move(grab)));
    });
}

void ScreenCaptureManager::presentOverlay(const QRectF &frame, QImage frozenScreen) {
    m_frozenScreen = std::move(frozenScreen);

    // Input that reaches the view after its run has closed (the window is hidden but not yet
    // deleted) is not a report of this run.
    QPointer<ScreenCaptureManager> self(this);
    // The callbacks must exist before the window they belong to, so they share a holder that is
    // filled once present returns. Until then it is null and isCurrent answers false; afterwards
    // it tells this window from the overlay of a later run.
    auto owner = std::make_shared<QPointer<QWidget>>();
    auto isCurrent = [self, owner] { return self && *owner && self->m_selectionWindow == *owner; };
    QWidget *window = m_services.overlay.present(
        frame, m_frozenScreen,
        [self, isCurrent](const QRectF &rect) {
            if (isCurrent())
                self->captureScreenArea(rect);
        },
        [self, isCurrent] {
            if (isCurrent())
                self->closeSelectionWindow();
        });
    *owner = window;
    m_selectionWindow = window;
}

void ScreenCaptureManager::captureScreenArea(const QRectF &rect) {
    logLine("📸 Capturing screen area: ", rect);
    // The area is remembered before the capture is known to succeed, so a failed reading can still
    // be repeated with captureSameArea. The screen's name and frame are stored with it for the
    // check made there.
    if (const std::optional<MainScreenInfo> screen = m_services.grabber.mainScreen()) {
        const bool hadArea = m_lastArea.has_value();
        m_lastArea = CaptureArea{screen->name, screen->frame, rect};
        if (!hadArea)
            emit canCaptureSameAreaChanged();
    }
    // The task keeps its own reference to the frozen screen, since closing the overlay releases
    // the manager's, and the run it belongs to, which it closes at its end.
    QMetaObject::invokeMethod(
        this, [this, run = m_runNumber, rect, frozen = m_frozenScreen] { runCaptureTask(run, rect, frozen); },
        Qt::QueuedConnection);
}

// Every way out of this task leads to closeRun: directly, through failCapture, or after the
// reading started by recognizeText. An exit without it would leave the capturing flag set, and
// later captures would be refused.
void ScreenCaptureManager::runCaptureTask(quint64 run, const QRectF &rect, const QImage &frozen) {
    const auto displaysOrError = m_services.grabber.displays();
    if (const auto *error = std::get_if<GrabError>(&displaysOrError)) {
        failCapture(run, error->description);
        return;
    }
    const QList<DisplayInfo> &displays = std::get<QList<DisplayInfo>>(displaysOrError);
    logLine("📱 Available displays: ", displays.size());
    for (qsizetype i = 0; i < displays.size(); ++i) {
        const DisplayInfo &d = displays[i];
        logLine("📱 Display ", i, ": ", d.width, "x", d.height, " at frame: ", d.frame);
    }
    if (displays.isEmpty()) {
        logLine("❌ No display found");
        if (m_settings.playSoundEffects())
            m_sound.playFailureSound();
        emit nothingRead(tr("No display was found."));
        closeRun(run);
        return;
    }
    // The rectangle is in the overlay's coordinates, and the overlay covers the main screen.
    const std::optional<MainScreenInfo> screen = m_services.grabber.mainScreen();
    // With a main screen known, the display is matched by its exact frame, otherwise by its
    // primary flag; if none matches, the first in the list is taken. The list is not empty here.
    auto chosen = std::find_if(displays.begin(), displays.end(), [&screen](const DisplayInfo &d) {
        return screen ? d.frame == screen->frame : d.isPrimary;
    });
    const DisplayInfo &display = chosen != displays.end() ? *chosen : displays.first();
    logLine("📱 Using display: ", display.width, "x", display.height, " at frame: ", display.frame);

    if (screen) {
        logLine("📱 Main screen geometry: ", screen->frame);
        logLine("📱 Main screen available geometry: ", screen->visibleFrame);
    }
    logLine("📸 Original selection rect: ", rect);
    // This rectangle and the adjusted one are only logged; the crop is made from the original
    // selection.
    const QRectF flipped(rect.x(), display.height - rect.y() - rect.height(), rect.width(), rect.height());
    // The height the desktop's panels take from the main screen.
    const double panelHeight = screen ? screen->frame.height() - screen->visibleFrame.height() : 0.0;
    const QRectF adjusted(rect.x(), rect.y() - panelHeight, rect.width(), rect.height());
    logLine("📸 Direct rect: ", rect);
    logLine("📸 Flipped rect: ", flipped);
    logLine("📸 Adjusted rect: ", adjusted);
    logLine("📸 Panel height: ", panelHeight);
    logLine("📸 Using capture rect: ", rect);

    // From here the selection is converted to image pixels. At a scale of 1.5, a selection at (11,
    // 20) sized 101 by 33 gives an origin of (17, 30), rounded from 16.5 and 30, and a size of 151
    // by 49, truncated from 151.5 and 49.5.
    const double scale = screen ? screen->scale : 2.0;
    const int width = static_cast<int>(std::trunc(scale * rect.width()));
    const int height = static_cast<int>(std::trunc(scale * rect.height()));
    logLine("📸 Capture config: ", width, "x", height, ", scale: ", scale);

    if (frozen.isNull()) {
        failCapture(run, QStringLiteral("The screen image is empty"));
        return;
    }
    const QPoint origin(static_cast<int>(std::lround(rect.x() * scale)),
                        static_cast<int>(std::lround(rect.y() * scale)));
    QImage image = frozen.copy(QRect(origin, QSize(width, height)));
    // The copy inherits the grab's pixel ratio; with 1 its logical size equals its size in pixels.
    image.setDevicePixelRatio(1.0);
    logLine("📸 Captured image: ", image.width(), "x", image.height());

    recognizeText(run, image);
}

void ScreenCaptureManager::captureSameArea() {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &ScreenCaptureManager::captureSameArea, Qt::QueuedConnection);
        return;
    }
    if (m_isCapturing) {
        logLine("⚠️ Capture already in progress");
        return;
    }
    if (!m_lastArea) {
        logLine("⚠️ No area captured yet to capture again");
        return;
    }
    const std::optional<MainScreenInfo> screen = m_services.grabber.mainScreen();
    // The rectangle is relative to the screen it was selected on, so after a change of screen,
    // position or size it would cover other content. The check comes before the run starts, so
    // refusing needs no closeRun.
    if (!screen || screen->name != m_lastArea->screenName || screen->frame != m_lastArea->screenFrame) {
        logLine("⚠️ The main screen changed since the last capture; select the area again");
        if (m_settings.playSoundEffects())
            m_sound.playFailureSound();
        emit nothingRead(tr("The screen changed since the last capture; select the area again."));
        return;
    }
    logLine("🎯 Capturing the same area again: ", m_lastArea->rect);
    setIsCapturing(true);
    QPointer<ScreenCaptureManager> self(this);
    // The run is numbered like one with an overlay, so a grab that arrives after a newer run has
    // started is ignored.
    const quint64 run = ++m_runNumber;
    m_services.grabber.grabMainScreen([self, run, rect = m_lastArea->rect](ScreenGrabber::GrabResult grab) {
        if (!self || !self->m_isCapturing || self->m_runNumber != run)
            return;
        if (const auto *error = std::get_if<GrabError>(&grab)) {
            self->failCapture(run, error->description);
            return;
        }
        logLine("📸 Capturing screen area: ", rect);
        QMetaObject::invokeMethod(
            self, [self, run, rect, frozen = std::get<QImage>(std::move(grab))] { self->runCaptureTask(run, rect, frozen); },
            Qt::QueuedConnection);
    });
}

// Shared end of a run that got no image. The current text, history and clipboard stay as they
// were.
void ScreenCaptureManager::failCapture(quint64 run, const QString &error) {
    logLine("❌ Failed to capture screen: ", error);
    if (m_settings.playSoundEffects())
        m_sound.playFailureSound();
    logLine("❌ Capture failed");
    emit nothingRead(tr("The screen could not be captured: %1").arg(error));
    closeRun(run);
}

// The image is read, its codes and text, on the recognition thread; its text is delivered, and the
// run closed, on the main thread.
void ScreenCaptureManager::recognizeText(quint64 run, const QImage &image) {
    // A count rather than a flag, because a run can be closed while its image is still being read
    // and the next capture then queues behind it. The signal is sent only when the first reading
    // starts and the last one ends.
    if (++m_capturesReading == 1)
        emit isReadingCaptureChanged();
    // Settings are read here, on the manager's thread, and passed by value, so the worker doesn't
    // touch them and a change made during a reading applies from the next capture.
    CodeReader *codeReader = enabledCodeReader();
    const bool joined = m_settings.lineBreaks() == LineBreaks::JoinParagraphLines;
    m_recognitionThread.start([this, run, image, codeReader, joined] {
        std::variant<LineRenderings, RecognitionError> result = RecognitionError{};
        try {
            const auto reading = readCapturedImage(m_services.textEngine, codeReader, image);
            if (const auto *read = std::get_if<CapturedReading>(&reading)) {
                const Dictionary &dictionary = m_services.dictionary;
                const auto isWord = [&dictionary](const QString &word) { return dictionary.hasWord(word); };
                // Both forms come from the same reading, so switching later costs no second
                // recognition. Only the joined form consults the dictionary.
                result = LineRenderings{read->text(LineBreaks::AsOnScreen),
                                        read->text(LineBreaks::JoinParagraphLines, isWord), joined};
            } else {
                result = std::get<RecognitionError>(reading);
            }
        } catch (const std::bad_alloc &) {  // the code reader's, or the text's, not the engine's
            result = RecognitionError{QStringLiteral("There was not enough memory to read the image")};
        }
        // The worker may use the bare pointer because the destructor waits for it; the queued call
        // is tied to the manager and is discarded with it.
        QMetaObject::invokeMethod(
            this,
            [this, run, result = std::move(result)] {
                if (--m_capturesReading == 0)
                    emit isReadingCaptureChanged();
                // Delivery does not look at the run number, so a reading whose run was closed
                // meanwhile still delivers its text. Only the closing that follows checks it.
                deliverRecognition(result);
                closeRun(run);
            },
            Qt::QueuedConnection);
    });
}

void ScreenCaptureManager::deliverRecognition(const std::variant<LineRenderings, RecognitionError> &result) {
    if (const auto *error = std::get_if<RecognitionError>(&result)) {
        if (m_settings.playSoundEffects())
            m_sound.playFailureSound();
        logLine("❌ Text recognition failed");
        emit nothingRead(tr("Text recognition failed: %1").arg(error->description));
        return;
    }
    LineRenderings renderings = std::get<LineRenderings>(result);
    const QString text = renderings.joined ? renderings.linesJoined : renderings.asOnScreen;
    logLine("🔍 Final recognized text: '", PrivateText{text}, "'");
    handleRecognizedText(text);
    // Renderings are stored after handleRecognizedText, which clears the old ones by setting the
    // text. The comparison skips them when blank text left the previous text in place or a
    // receiver of the signals replaced it, and when both forms are equal there is nothing to
    // toggle.
    if (m_capturedText == text && renderings.asOnScreen != renderings.linesJoined) {
        m_lineRenderings = std::move(renderings);
        emit lineRenderingsChanged();
    }
}

CodeReader *ScreenCaptureManager::enabledCodeReader() {
    return m_settings.readCodes() ? &m_services.codeReader : nullptr;
}

// The text, history and clipboard are updated before textRead is emitted, so its receivers find
// them in place. Blank text changes none of them and ends in nothingRead.
void ScreenCaptureManager::handleRecognizedText(const QString &text) {
    if (!text.trimmed().isEmpty()) {
        setCapturedText(text);
        addToHistory(text);
        if (m_settings.autoCopyToClipboard())
            copyToClipboard(text);
        if (m_settings.playSoundEffects())
            m_sound.playSuccessSound();
        logLine("✅ Text recognition successful");
        emit textRead(text, m_settings.autoCopyToClipboard());
        return;
    }
    if (m_settings.playSoundEffects())
        m_sound.playFailureSound();
    logLine("❌ No text recognized with sufficient confidence");
    emit nothingRead(tr("No text was found in the selected area."));
}

void ScreenCaptureManager::extractionStarted() {
    if (++m_extractionsRunning == 1)
        emit isExtractingChanged();
}

void ScreenCaptureManager::extractionEnded() {
    // An end without a matching start is ignored, so the count cannot go below zero and hide a
    // later extraction.
    if (m_extractionsRunning > 0 && --m_extractionsRunning == 0)
        emit isExtractingChanged();
}

void ScreenCaptureManager::addToHistory(const QString &text) {
    m_captureHistory.prepend(CapturedTextItem::make(text));
    emit captureHistoryChanged();
    // A negative limit keeps no entries, as 0 does.
    const std::int64_t limit = std::max<std::int64_t>(m_settings.historyLimit(), 0);
    // The newest entry is first, so shrinking drops the oldest: with a limit of 3 and 3 entries
    // held, the fourth pushes out the last. With a limit of 0 the new entry itself goes. The limit
    // is below the list's size here, so the cast cannot overflow.
    if (limit < m_captureHistory.size()) {
        m_captureHistory.resize(static_cast<qsizetype>(limit));
        emit captureHistoryChanged();
    }
}

void ScreenCaptureManager::clearHistory() {
    m_captureHistory.clear();
    emit captureHistoryChanged();
}

void ScreenCaptureManager::removeHistoryItem(const QUuid &id) {
    const auto removed = m_captureHistory.removeIf([&id](const CapturedTextItem &item) { return item.id == id; });
    if (removed > 0)
        emit captureHistoryChanged();
}

void ScreenCaptureManager::copyToClipboard(const QString &text) {
    m_services.clipboard.setText(text);
    // The change count is read after the text is set, so it identifies this program's own change;
    // read earlier, it would describe the content just replaced.
    m_ownCopy = {m_services.clipboard.changeCount(), ++m_requests};
}

ScreenCaptureManager::ClipboardMark ScreenCaptureManager::markClipboard() {
    // Taking a number at the start ranks the request by when it was asked for, not by when its
    // text is ready.
    return {m_services.clipboard.changeCount(), ++m_requests};
}

bool ScreenCaptureManager::copyToClipboardUnlessNewer(const QString &text, ClipboardMark mark) {
    const quint64 now = m_services.clipboard.changeCount();
    const bool unchanged = now == mark.changeCount;
    // Suppose extractions A and B mark {10, 1} and {10, 2}, and a copy moves the count to 11. If A
    // finishes first, B finds 11 with request 1 as its owner, older than 2, and replaces it. If B
    // finishes first, A finds request 2 there and leaves it.
    const bool ownOlderCopy = now == m_ownCopy.changeCount && m_ownCopy.request < mark.request;
    if (!unchanged && !ownOlderCopy)
        return false;
    m_services.clipboard.setText(text);
    // The copy keeps the number of its mark; a fresh one would make it look newer than requests
    // marked after it and block their text.
    m_ownCopy = {m_services.clipboard.changeCount(), mark.request};
    return true;
}

void ScreenCaptureManager::closeSelectionWindow() { closeRun(m_runNumber); }

// The block closes only its own run: a task that outlives its run (cancelled, and a new run
// started meanwhile) must not close the newer run's overlay.
void ScreenCaptureManager::closeRun(quint64 run) {
    // The closing is queued even on the main thread, so a window is not taken down inside its own
    // input handler. It is posted to the application rather than the manager, which is why the
    // pointer is checked when it runs.
    QPointer<ScreenCaptureManager> self(this);
    QMetaObject::invokeMethod(
        qApp,
        [self, run] {
            if (!self || self->m_runNumber != run)
                return;
            if (self->m_selectionWindow) {
                // Hidden at once, since deleteLater acts only on a later turn of the event loop.
                self->m_selectionWindow->hide();
                self->m_selectionWindow->deleteLater();
            }
            self->m_selectionWindow = nullptr;
            self->m_frozenScreen = QImage();
            // The flag is cleared last: a receiver of isCapturingChanged that starts a new capture
            // finds the old overlay and frozen screen already released.
            self->setIsCapturing(false);
        },
        Qt::QueuedConnection);
}

}  // namespace inklift
