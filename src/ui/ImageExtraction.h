#pragma once

namespace inklift {

class Clipboard;
class ScreenCaptureManager;

// "Extract from Clipboard": recognises the text of the image on the clipboard and delivers it
// as the current text, a history entry and the clipboard content. Silent when there is no image.
void extractTextFromClipboard(ScreenCaptureManager &captureManager, Clipboard &clipboard);
// "Extract from Image...": asks for one image file, then does the same with it.
void extractTextFromImageFile(ScreenCaptureManager &captureManager);

}  // namespace inklift
