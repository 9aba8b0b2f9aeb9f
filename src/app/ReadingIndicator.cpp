/*
 * Both signals of the capture manager lead to one slot, which works out the combined state afresh
 * and touches the icon, tooltip and pointer only when that state flips.
 */
#include "app/ReadingIndicator.h"

#include "app/AppIcon.h"
#include "capture/ScreenCaptureManager.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace inklift {

ReadingIndicator::ReadingIndicator(ScreenCaptureManager &capture, QSystemTrayIcon &trayIcon, QObject *parent)
    : QObject(parent), m_capture(capture), m_trayIcon(trayIcon) {
    m_trayIcon.setIcon(appIcon());
    m_trayIcon.setToolTip(QStringLiteral("Inklift"));
    connect(&capture, &ScreenCaptureManager::isReadingCaptureChanged, this, &ReadingIndicator::showState);
    connect(&capture, &ScreenCaptureManager::isExtractingChanged, this, &ReadingIndicator::showState);
    // Catches up with a reading already under way, for which no signal would come.
    showState();
}

ReadingIndicator::~ReadingIndicator() {
    if (m_showsBusy)
        QApplication::restoreOverrideCursor();
}

void ReadingIndicator::showState() {
    const bool busy = m_capture.isReadingCapture() || m_capture.isExtracting();
    // Qt stacks override cursors: if an extraction starts during a capture's reading, a second
    // push would outlast the single restore.
    if (busy == m_showsBusy)
        return;
    m_showsBusy = busy;
    m_trayIcon.setIcon(busy ? appBusyIcon() : appIcon());
    m_trayIcon.setToolTip(busy ? tr("Inklift - Reading text…") : QStringLiteral("Inklift"));
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace inklift
