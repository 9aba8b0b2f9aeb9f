#pragma once

#include <QObject>

class QSystemTrayIcon;

namespace inklift {

class ScreenCaptureManager;

// Shows that an extraction is reading an image (`isExtracting`): the tray icon turns to its busy
// form with the tooltip "Inklift - Reading text…", and over Inklift's own windows the pointer is
// the busy one. Both return to normal once the text (or the lack of it) is known.
class ExtractionBusyIndicator : public QObject {
    Q_OBJECT
public:
    ExtractionBusyIndicator(ScreenCaptureManager &capture, QSystemTrayIcon &trayIcon, QObject *parent = nullptr);
    ~ExtractionBusyIndicator() override;

private:
    void showState();

    ScreenCaptureManager &m_capture;
    QSystemTrayIcon &m_trayIcon;
    bool m_showsBusy = false;
};

}  // namespace inklift
