#include "ui/CapturedTextWindow.h"

namespace inklift {

// Placeholder: the result window comes with the result window work.
QWidget *createCapturedTextWindow(ScreenCaptureManager &) { return new QWidget(); }

}  // namespace inklift
