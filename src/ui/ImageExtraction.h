#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <variant>

namespace inklift {

class Clipboard;
class CodeReader;
class ImageFileChooser;
class ScreenCaptureManager;
class TextEngine;

// Both commands read, decode and recognise on the extraction thread (one extraction at a time,
// in the order started) and deliver on the main thread: the text becomes the current text, a
// history entry and the clipboard content, unless the clipboard changed while the image was
// read: then it keeps its newer content. Both return at once.

// Each extraction ends with the capture manager's `textRead`, `clipboardKept` or `nothingRead`
// (with the reason), and `isExtracting` holds while it reads.

// "Extract from Clipboard": takes the encoded image on the clipboard, read without waiting for the
// program that holds it. Changes nothing when there is none, it cannot be had or it does not decode.
void extractTextFromClipboard(ScreenCaptureManager &captureManager, Clipboard &clipboard);
// "Extract from Image...": asks for one image file, then processes it. The chooser starts in the
// folder of the file chosen last in this session, at first in the Pictures folder.
void extractTextFromImageFile(ScreenCaptureManager &captureManager, ImageFileChooser &chooser);
// The chooser's first folder: the last one if it is still a folder, else Pictures, else home.
QString imageChooserStartFolder(const QString &lastFolder);
// Reads, decodes, recognises and delivers one image file. A file that cannot be read (missing,
// not a regular file, larger than kMaxImageFileBytes, ...) logs "Failed to process image: " and
// the reason; a file that is not an image stops silently.
void processImageFile(ScreenCaptureManager &captureManager, const QString &path);
// Returns once every extraction started so far has run; their deliveries are then queued on the
// main thread. The application waits so before it releases the text engine.
void waitForExtractions();

// An image people capture is far below this; a larger file is refused before it is read.
constexpr qint64 kMaxImageFileBytes = 256 * 1024 * 1024;

// The bytes of an image file, or why it cannot be read (the reasons of `processImageFile`).
std::variant<QByteArray, QString> readImageFile(const QString &path);
// The image that encoded bytes hold, or nothing when they do not decode, are not of a raster
// format (an SVG, see RasterImageFormats.h), are cut off or damaged, or the image has more pixels
// than extraction accepts (refused before decoding, so a small file that unpacks to gigabytes
// costs nothing).
std::optional<QImage> decodeRasterImage(const QByteArray &bytes);
// The same in grey, as extraction reads it (transparent parts white).
std::optional<QImage> decodeExtractionImage(const QByteArray &bytes);
// The text of the image with the extraction settings, after the payloads of its codes when a
// `codeReader` is given, or nothing after logging "Failed to recognize text: " and the engine's
// reason.
std::optional<QString> recognizeExtractionText(TextEngine &engine, const QImage &image,
                                               CodeReader *codeReader = nullptr);
// The text of an image file as the extraction commands read it, or nothing (with the log line of
// a read or recognition failure, if any). Synchronous, any thread.
std::optional<QString> extractTextFromFile(TextEngine &engine, const QString &path, CodeReader *codeReader = nullptr);

}  // namespace inklift
