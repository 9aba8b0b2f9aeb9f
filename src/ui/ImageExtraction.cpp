#include "ui/ImageExtraction.h"

namespace inklift {

// Placeholders until the extraction commands land.
void extractTextFromClipboard(ScreenCaptureManager &, Clipboard &) {}
void extractTextFromImageFile(ScreenCaptureManager &) {}

}  // namespace inklift
