#pragma once

#include <QObject>

class QSystemTrayIcon;

namespace inklift {

class ScreenCaptureManager;

// Shows that text is being read, by a capture (`isReadingCapture`) or an extraction
// (`isExtracting`): the tray icon turns to its busy form with the tooltip "Inklift - Reading
// text…", and over Inklift's own windows the pointer is the busy one. Both return to normal once
// the text (or the lack of it) of every reading is known.
class ReadingIndicator : public QObject {
    Q_OBJECT
public:
    ReadingIndicator(ScreenCaptureManager &capture, QSystemTrayIcon &trayIcon, QObject *parent = nullptr);
    ~ReadingIndicator() override;

private:
    void showState();

    ScreenCaptureManager &m_capture;
    QSystemTrayIcon &m_trayIcon;
    bool m_showsBusy = false;
};

}  // namespace inklift
