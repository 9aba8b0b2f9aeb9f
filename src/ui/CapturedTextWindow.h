#pragma once

#include <QWidget>

namespace inklift {

class ScreenCaptureManager;

// The result window ("captured-text").
QWidget *createCapturedTextWindow(ScreenCaptureManager &captureManager);

}  // namespace inklift
