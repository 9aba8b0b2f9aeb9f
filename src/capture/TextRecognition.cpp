#include "capture/TextRecognition.h"

#include "capture/CodeReading.h"
#include "core/Log.h"

#include <QStringList>

#include <algorithm>

namespace inklift {

namespace {
constexpr float kConfidenceThreshold = 0.1f;
}

QString joinCaptureObservations(QList<TextObservation> observations) {
    std::stable_sort(observations.begin(), observations.end(), [](const TextObservation &a, const TextObservation &b) {
        return a.boundingBox.y() > b.boundingBox.y();
    });
    QStringList kept;
    for (qsizetype i = 0; i < observations.size(); ++i) {
        if (observations[i].candidates.isEmpty())
            continue;
        const TextCandidate &best = observations[i].candidates.first();
        logLine("🔍 Observation ", i, ": '", PrivateText{best.string}, "' (confidence: ", best.confidence, ")");
        if (best.confidence > kConfidenceThreshold)
            kept.append(best.string);
    }
    return kept.join(QLatin1Char('\n'));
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

std::variant<QString, RecognitionError> readCapturedImage(TextEngine &engine, CodeReader *codeReader,
                                                          const QImage &image) {
    const CodeReading codes = codeReader ? readCodes(*codeReader, image) : CodeReading{{}, image};
    const QImage &textImage = codes.imageWithoutCodes;
    logLine("🔍 Starting text recognition on image of size: ", textImage.width(), "x", textImage.height());
    const auto result = engine.recognize(textImage, RecognitionProfile::ScreenCapture);
    QString text;
    if (const auto *error = std::get_if<RecognitionError>(&result)) {
        logLine("❌ Failed to recognize text: ", error->description);
        if (codes.payloads.isEmpty())
            return *error;
    } else {
        const QList<TextObservation> &observations = std::get<QList<TextObservation>>(result);
        logLine("🔍 Found ", observations.size(), " text observations");
        text = joinCaptureObservations(observations);
    }
    text = textWithCodes(codes.payloads, text);
    logLine("🔍 Final recognized text: '", PrivateText{text}, "'");
    return text;
}

}  // namespace inklift
