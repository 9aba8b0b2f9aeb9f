#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace inklift {

class Clipboard;
class ScreenCaptureManager;
class TextEngine;

// "Extract from Clipboard": takes the image on the clipboard and returns at once; its text is
// recognised on a later turn of the main loop and delivered as the current text, a history entry
// and the clipboard content. Silent when there is no image that decodes.
void extractTextFromClipboard(ScreenCaptureManager &captureManager, Clipboard &clipboard);
// "Extract from Image...": asks for one image file, then does the same with it.
void extractTextFromImageFile(ScreenCaptureManager &captureManager);

// Reads, decodes, recognises and delivers one image file. A file that cannot be read logs
// "Failed to process image: " and the reason; a file that is not an image stops silently.
void processImageFile(ScreenCaptureManager &captureManager, const QString &path);

// The image that encoded bytes hold, or nothing when they do not decode or the image is larger
// than extraction accepts (so a small file that unpacks to gigabytes is refused before decoding).
std::optional<QImage> decodeExtractionImage(const QByteArray &bytes);
// The text of the image with the extraction settings, or nothing after logging
// "Failed to recognize text: " and the engine's reason.
std::optional<QString> recognizeExtractionText(TextEngine &engine, const QImage &image);
// The text of an image file as the extraction commands read it, or nothing (with the log line of
// a read or recognition failure, if any).
std::optional<QString> extractTextFromFile(TextEngine &engine, const QString &path);

}  // namespace inklift
