#pragma once

#include "platform/TextEngine.h"
#include "platform/tesseract/ExtractionLanguages.h"
#include "platform/tesseract/RecognisedLines.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace inklift {

// A reading of an image in the languages of its script.
struct LanguageReading {
    QString languages;           // the Tesseract languages that read it ("rus+ukr")
    QList<RecognisedLine> lines;  // in the engine's reading order, boxes in the image's pixels
    int confidence = -1;         // mean word confidence, 0..100
};

// Reads text in any of the 15 extraction languages; image extraction reads whole images with it,
// and a capture the lines that English does not read well. Running all their models on every
// image is slow and lets the models of other scripts misread words, so a first pass reads the
// start of the first line with one engine holding a model per script and takes the script that
// most letters of its reading are in; then only that script's languages read the whole image. A
// first pass without a clear script (letters of several scripts, an unsure short label) or a poor
// reading in the found script hands the image to all 15 at once (when the caller asks for it). The engines are loaded on first
// use and kept until `releaseEngines`, at most three reading engines besides the script finder.
class MultilingualReader {
public:
    explicit MultilingualReader(QString tessdataDir);
    ~MultilingualReader();

    // What an unclear script or a poor reading in the found one leads to.
    enum Fallback {
        AllLanguagesWhenUnsure,  // the 15 languages read the image as well
        ScriptOnly,              // nothing more: no reading without a script
    };
    // What the caller knows of the image's layout.
    enum class ImageLayout {
        Unknown,  // layout analysis finds the blocks and lines
        OneLine,  // one text line with a margin around it (a prepared piece of a capture): layout
                  // analysis would cut the marks above Thai and Korean letters into lines of their own
    };
    // Thread-safe; one image at a time. Nothing when the image has no text line (or, ScriptOnly,
    // when no script leads). `expectedLanguages` (those of the previous line, say) read first, and
    // a sure reading in them skips the script finder; ScriptOnly also stops at the first sure
    // reading of the script.
    std::variant<std::optional<LanguageReading>, RecognitionError> read(const QImage &image, Fallback fallback,
                                                                        const QString &expectedLanguages = {},
                                                                        ImageLayout layout = ImageLayout::Unknown);
    // The screen image read in the languages of a script known beforehand (Latin without Italian,
    // see screenLatinLanguages); no script finder.
    std::variant<std::optional<LanguageReading>, RecognitionError> read(const QImage &image, TextScript script,
                                                                        ImageLayout layout = ImageLayout::Unknown);
    // Unloads every engine; the next image loads what it needs again. False when none was loaded.
    bool releaseEngines();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace inklift
