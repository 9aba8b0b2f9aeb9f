#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace inklift {

// How an engine finds the text in the image it reads.
enum class PageSegmentation {
    Page,   // layout analysis finds the blocks (columns, pictures) and their lines
    Block,  // one block of lines
    Line,   // one text line
};

// A word as the engine read it. Boxes are in the pixels of the image the engine was given,
// top-left origin; confidences 0..100.
struct OcrWord {
    QRectF box;
    QString text;
    float confidence = 0;
    float leastSureCharacter = 0;  // the confidence of its least sure character
    bool inDictionary = false;     // the dictionary of the engine's languages has it
};

// A text line as the engine read it, in its reading order.
struct OcrLine {
    QRectF box;
    QString text;  // as the engine writes it, with its line feed
    float confidence = 0;
    std::optional<QRectF> startsBlock;  // the box of the block it is the first line of
    // For a line whose text starts with a sign (neither a letter, a digit nor a space): whether the
    // ink connected to the line's first column with ink ends in the upper half of the line, as a
    // quote's does, rather than reaching down as a letter's; nothing for other lines, or where the
    // engine cannot tell.
    std::optional<bool> firstInkInUpperHalf;
    QList<OcrWord> words;  // in reading order
};

// What one recognition read.
struct OcrPage {
    QList<OcrLine> lines;
    int meanConfidence = 0;  // the engine's mean word confidence, 0..100
};

// A grey image in the engines' own form, made once and given to any number of engines.
class OcrImage {
public:
    virtual ~OcrImage() = default;
};

// One engine, loaded with its languages. Not thread-safe: one thread uses it at a time. Any call
// throws std::bad_alloc where the engine could not get memory for the image.
class OcrEngine {
public:
    virtual ~OcrEngine() = default;
    // Reads the image; `dotsPerInch` steers the engine's size heuristics where the image has no
    // resolution of its own. Nothing when the engine fails on it.
    virtual std::optional<OcrPage> read(const OcrImage &image, PageSegmentation segmentation,
                                        std::optional<int> dotsPerInch = std::nullopt) = 0;
    // The boxes of the text lines that layout analysis alone finds, in its order (nothing for a
    // line it gives no box); empty when it finds no text line.
    virtual QList<std::optional<QRect>> findLines(const OcrImage &image, PageSegmentation segmentation) = 0;
    // Whether the dictionary of the engine's languages has the word (signs around it allowed).
    virtual bool knowsWord(const QString &word) = 0;
};

// What loading one engine may take of the address space at most: its models, and the stack and
// heap of the thread it loads on.
constexpr qint64 kEngineLoadBytes = qint64(48) << 20;

// Loads engines and makes the images they read. Thread-safe.
class OcrBackend {
public:
    virtual ~OcrBackend() = default;
    // An engine of the languages, named as the language data is ("rus+ukr"), with words its
    // language model would otherwise "correct" away; a description of what failed otherwise.
    // Loading takes a good part of a second per model, on the calling thread.
    virtual std::variant<std::unique_ptr<OcrEngine>, QString> load(const QString &languages,
                                                                   const QStringList &customWords = {}) = 0;
    // The grey image (Format_Grayscale8) in the engines' form. Throws std::bad_alloc when it cannot
    // be allocated.
    virtual std::unique_ptr<OcrImage> image(const QImage &gray) = 0;
    // Drops what the engines keep of their languages beyond their own life (dictionaries), when no
    // engine lives; false, and nothing dropped, while one does.
    virtual bool dropLanguageDataOfEndedEngines() = 0;
};

}  // namespace inklift
