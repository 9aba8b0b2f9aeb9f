#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <variant>

namespace inklift {

struct TextCandidate {
    QString string;
    float confidence = 0.0f;  // 0..1
};

// A part of a recognised line that was read on its own.
struct TextPart {
    QRectF boundingBox;  // as the observation's
    QString text;
};

// One recognised text line.
struct TextObservation {
    QRectF boundingBox;  // normalised to 0..1, origin at the lower-left corner, y upward
    QList<TextCandidate> candidates;  // best first
    // Where the best reading was put together from parts read on their own (the parts of a line cut
    // at wide gaps, the lines of a text in columns), those parts in their order; empty otherwise.
    QList<TextPart> parts;
};

// Which fixed recognition settings apply.
enum class RecognitionProfile {
    ScreenCapture,    // English first, custom words, text lower than 1 % of the image ignored
    ImageExtraction,  // the 15 extraction languages, recognizer's own line order
};

struct RecognitionError {
    QString description;
};

// On-device text recognition. `recognize` is synchronous and may be called from any thread.
class TextEngine {
public:
    virtual ~TextEngine() = default;
    // Starts loading what recognition needs, in the background, and returns at once; `recognize`
    // waits for the loading that is under way (and starts it when nobody did).
    virtual void warmUp() {}
    // Drops the language models beyond English now (they are large; the engine also drops them
    // after a quiet period); the next recognition that needs one loads it again.
    virtual void releaseLanguageModels() {}
    // The languages the text is expected in, as the recognition-language tags name them, most
    // wanted first ("de-DE", "en-US"): they read first and win unless another reading is clearly
    // surer. Takes effect from the next recognition; any thread.
    virtual void setExpectedLanguages(const QStringList &tags) { (void)tags; }
    virtual std::variant<QList<TextObservation>, RecognitionError> recognize(const QImage &image,
                                                                            RecognitionProfile profile) = 0;
};

}  // namespace inklift
