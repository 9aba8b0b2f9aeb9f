#pragma once

#include "platform/TextEngine.h"

#include <QString>

#include <memory>

namespace inklift {

// Reads the text of a still image in any of the 15 extraction languages. Running all their models
// on every image is slow and lets the models of other scripts misread words, so a first pass reads
// the start of the first line with one engine per script in turn and takes the script of the most
// confident reading (a confident one ends the pass); then only that script's languages read the
// whole image. A first pass without a clear script (letters of several scripts, only unsure
// readings) hands the image to all 15 at once. The engines are loaded on first use and kept.
class ExtractionRecognizer {
public:
    explicit ExtractionRecognizer(QString tessdataDir);
    ~ExtractionRecognizer();

    // Lines in the engine's reading order; boxes normalised with the origin at the lower left.
    // Thread-safe; one image at a time.
    std::variant<QList<TextObservation>, RecognitionError> recognize(const QImage &image);
    // The Tesseract languages that read the last image ("vie+eng+..."; empty when it had no text
    // line), for the benchmark's report.
    QString lastLanguages() const;
    // Unloads every engine; the next image loads what it needs again.
    void releaseEngines();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace inklift
