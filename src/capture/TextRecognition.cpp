/*
 * Turns a captured image into ordered lines of text plus the payloads of its codes. Codes are read
 * first, and the engine then works on the image that step returns. Its observations are sorted,
 * filtered and flipped to a top-left origin here, but laid out only when the text is asked for, so
 * one reading can be rendered with either kind of line break. Image extraction takes a plainer
 * path that just joins first candidates.
 */
#include "capture/TextRecognition.h"

#include "capture/CodeReading.h"
#include "core/Log.h"

#include <QStringList>

#include <algorithm>

namespace inklift {

namespace {
constexpr float kConfidenceThreshold = 0.1f;

// Flips a normalised box: y 0.7 with height 0.1 measured from the bottom becomes 1 - 0.7 - 0.1 =
// 0.2 from the top.
QRectF fromLowerLeft(const QRectF &box) { return QRectF(box.x(), 1.0 - box.y() - box.height(), box.width(), box.height()); }

}  // namespace

QList<LaidOutLine> keptCaptureLines(QList<TextObservation> observations) {
    // Boxes still have their origin at the bottom here, so the larger y is higher on the image and
    // comes first.
    std::stable_sort(observations.begin(), observations.end(), [](const TextObservation &a, const TextObservation &b) {
        return a.boundingBox.y() > b.boundingBox.y();
    });
    QList<LaidOutLine> kept;
    for (qsizetype i = 0; i < observations.size(); ++i) {
        if (observations[i].candidates.isEmpty())
            continue;
        const TextCandidate &best = observations[i].candidates.first();
        logLine("🔍 Observation ", i, ": '", PrivateText{best.string}, "' (confidence: ", best.confidence, ")");
        // The comparison is strict: a confidence of exactly 0.1f is dropped, though it has been
        // logged.
        if (best.confidence > kConfidenceThreshold) {
            LaidOutLine line{fromLowerLeft(observations[i].boundingBox), best.string, {}};
            // Parts need the same flip as their line, since the layout compares cell boxes to find
            // table rows.
            for (const TextPart &part : observations[i].parts)
                line.cells.append({fromLowerLeft(part.boundingBox), part.text});
            kept.append(line);
        }
    }
    return kept;
}

QString joinCaptureObservations(QList<TextObservation> observations) {
    return layOutText(keptCaptureLines(std::move(observations)), LineBreaks::AsOnScreen);
}

QString CapturedReading::text(LineBreaks breaks, const DictionaryCheck &isWord) const {
    return textWithCodes(payloads, layOutText(lines, breaks, isWord));
}

QString joinExtractionObservations(const QList<TextObservation> &observations) {
    QStringList lines;
    for (const TextObservation &observation : observations) {
        if (!observation.candidates.isEmpty())
            lines.append(observation.candidates.first().string);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace inklift

namespace inklift {

std::variant<CapturedReading, RecognitionError> readCapturedImage(TextEngine &engine, CodeReader *codeReader,
                                                                  const QImage &image) {
    CodeReading codes = codeReader ? readCodes(*codeReader, image) : CodeReading{{}, image};
    // This refers into `codes`, which must outlive the recognition; only the payloads are moved
    // out later.
    const QImage &textImage = codes.imageWithoutCodes;
    logLine("🔍 Starting text recognition on image of size: ", textImage.width(), "x", textImage.height());
    const auto result = engine.recognize(textImage, RecognitionProfile::ScreenCapture);
    CapturedReading reading{std::move(codes.payloads), {}};
    if (const auto *error = std::get_if<RecognitionError>(&result)) {
        logLine("❌ Failed to recognize text: ", error->description);
        // Codes already read outweigh a failed recognition: the reading is then returned with
        // payloads and no lines.
        if (reading.payloads.isEmpty())
            return *error;
        return reading;
    }
    const QList<TextObservation> &observations = std::get<QList<TextObservation>>(result);
    logLine("🔍 Found ", observations.size(), " text observations");
    reading.lines = keptCaptureLines(observations);
    return reading;
}

}  // namespace inklift
