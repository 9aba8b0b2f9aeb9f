#pragma once

#include "capture/SelectionOverlayPresenter.h"
#include "core/CapturedTextItem.h"
#include "platform/CodeReader.h"
#include "platform/Dictionary.h"
#include "platform/ScreenGrabber.h"
#include "reading/TextEngine.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QThreadPool>
#include <QWidget>

#include <optional>
#include <variant>

namespace inklift {

class Clipboard;
class SettingsManager;
class SoundManager;

// The capture controller: runs one capture from the overlay to the delivered text, and holds the
// current text and the in-memory history. Everything happens on the main thread but the reading
// of a capture's image, which runs on the manager's recognition thread (one capture at a time, in
// the order selected) while the main loop goes on answering.
class ScreenCaptureManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString capturedText READ capturedText WRITE setCapturedText NOTIFY capturedTextChanged)
    Q_PROPERTY(bool isCapturing READ isCapturing NOTIFY isCapturingChanged)
    Q_PROPERTY(bool isReadingCapture READ isReadingCapture NOTIFY isReadingCaptureChanged)
    Q_PROPERTY(bool isExtracting READ isExtracting NOTIFY isExtractingChanged)
    Q_PROPERTY(bool canCaptureSameArea READ canCaptureSameArea NOTIFY canCaptureSameAreaChanged)
    Q_PROPERTY(bool canToggleLineBreaks READ canToggleLineBreaks NOTIFY lineRenderingsChanged)
    Q_PROPERTY(bool linesJoined READ linesJoined WRITE setLinesJoined NOTIFY lineRenderingsChanged)
    Q_PROPERTY(inklift::CaptureHistory captureHistory READ captureHistory NOTIFY captureHistoryChanged)

public:
    struct Services {
        ScreenGrabber &grabber;
        TextEngine &textEngine;
        Clipboard &clipboard;
        SelectionOverlayPresenter &overlay;
        CodeReader &codeReader;
        Dictionary &dictionary;
    };
    ScreenCaptureManager(SettingsManager &settings, SoundManager &sound, Services services,
                         QObject *parent = nullptr);
    ~ScreenCaptureManager() override;

    QString capturedText() const { return m_capturedText; }
    // Any text set here (a loaded history entry, an extraction, "Clear") has one form only.
    void setCapturedText(const QString &text);
    // Whether the current text is a capture whose paragraphs read differently with their lines
    // joined, so that it can be shown both ways without reading it again ...
    bool canToggleLineBreaks() const { return m_lineRenderings.has_value(); }
    // ... and which way it is shown. Switching replaces the current text (and the clipboard's,
    // when captures are copied there); the history keeps the text as it was delivered.
    bool linesJoined() const { return m_lineRenderings && m_lineRenderings->joined; }
    void setLinesJoined(bool joined);
    bool isCapturing() const { return m_isCapturing; }
    // True while the text engine reads a capture's image, until its text (or the lack of it) is
    // delivered.
    bool isReadingCapture() const { return m_capturesReading > 0; }
    // True from the moment an extraction command has an image until its text (or the lack of
    // it) is known. The commands bracket each image with these two calls, on the main thread.
    bool isExtracting() const { return m_extractionsRunning > 0; }
    void extractionStarted();
    void extractionEnded();
    CaptureHistory captureHistory() const { return m_captureHistory; }

    // Shows the overlay, or logs that a capture is already running. Callable from any thread.
    void startCapture();
    // The overlay's selection: crop, recognise, deliver, then close the overlay. The rectangle is
    // kept (in memory only) for `captureSameArea`.
    void captureScreenArea(const QRectF &rect);
    // Whether a rectangle has been captured since start, so that `captureSameArea` has one.
    bool canCaptureSameArea() const { return m_lastArea.has_value(); }
    // Grabs the main screen and reads the last captured rectangle at once, without the overlay:
    // for slides and videos that change under a fixed rectangle. Refused while a capture runs,
    // before the first capture, and when the main screen is no longer the one it was taken on.
    // Callable from any thread.
    void captureSameArea();
    // Removes the overlay of the current run on a later turn of the main loop and clears
    // `isCapturing`.
    void closeSelectionWindow();

    void handleRecognizedText(const QString &text);
    void addToHistory(const QString &text);
    void clearHistory();
    void removeHistoryItem(const QUuid &id);
    // Puts the text on the clipboard: a request of its own, newer than any made before.
    void copyToClipboard(const QString &text);

    // The clipboard as a request that delivers later (an extraction) finds it when it starts.
    struct ClipboardMark {
        quint64 changeCount;
        quint64 request;
    };
    ClipboardMark markClipboard();
    // Puts the text of the marked request on the clipboard unless the clipboard holds something
    // newer than that request: another program's change since the mark, or this program's copy
    // for a later request. Returns whether it did.
    bool copyToClipboardUnlessNewer(const QString &text, ClipboardMark mark);

    // The overlay window of the current run, or null outside a run.
    QWidget *selectionWindow() const { return m_selectionWindow; }
    TextEngine &textEngine() { return m_services.textEngine; }
    // The code reader while "Read QR codes and barcodes" is on, else null.
    CodeReader *enabledCodeReader();
    Clipboard &clipboard() { return m_services.clipboard; }

signals:
    void capturedTextChanged();
    void isCapturingChanged();
    void isReadingCaptureChanged();
    void isExtractingChanged();
    void canCaptureSameAreaChanged();
    void lineRenderingsChanged();
    void captureHistoryChanged();
    // A capture or an extraction ended with text (delivered as the current text) ...
    void textRead(const QString &text, bool copiedToClipboard);
    // ... or with text that was not copied, since the clipboard had changed while the image was
    // read (an extraction only): the clipboard keeps its newer content ...
    void clipboardKept(const QString &text);
    // ... or without, for the reason given (a sentence for the person who asked).
    void nothingRead(const QString &reason);

private:
    void checkScreenRecordingPermission();
    void showSelectionWindow();
    void presentOverlay(const QRectF &frame, QImage frozenScreen);
    void runCaptureTask(quint64 run, const QRectF &rect, const QImage &frozen);
    void recognizeText(quint64 run, const QImage &image);
    // A capture's text as on screen and with the lines of its paragraphs joined, and which is shown.
    struct LineRenderings {
        QString asOnScreen;
        QString linesJoined;
        bool joined = false;
    };
    void deliverRecognition(const std::variant<LineRenderings, RecognitionError> &result);
    void failCapture(quint64 run, const QString &error);
    void closeRun(quint64 run);
    void setIsCapturing(bool value);

    SettingsManager &m_settings;
    SoundManager &m_sound;
    Services m_services;

    QString m_capturedText;
    bool m_isCapturing = false;
    int m_capturesReading = 0;
    int m_extractionsRunning = 0;
    CaptureHistory m_captureHistory;
    QPointer<QWidget> m_selectionWindow;
    // The main screen as it was just before the overlay appeared.
    QImage m_frozenScreen;
    // The current capture's text both ways, while they differ.
    std::optional<LineRenderings> m_lineRenderings;
    // The last captured rectangle, in the coordinates of the main screen it was selected on.
    struct CaptureArea {
        QString screenName;
        QRectF screenFrame;
        QRectF rect;
    };
    std::optional<CaptureArea> m_lastArea;
    // The clipboard change of this program's last copy, and the request it was made for.
    ClipboardMark m_ownCopy{0, 0};
    quint64 m_requests = 0;
    quint64 m_runNumber = 0;  // tells a late grab, task or closing block of an ended run from the current one
    QThreadPool m_recognitionThread;
};

}  // namespace inklift
