#pragma once

#include "platform/TextEngine.h"

#include <QString>

#include <memory>

namespace inklift {

// Reads the text of a still image in any of the 15 extraction languages. Running all their models
// on every image is slow and lets the models of other scripts misread words, so a first pass over
// the first lines, with one model per script, finds the script of the text; then only the languages
// of that script read the whole image. When the first pass finds no clear script (a few digits, a
// mix of scripts) all 15 read it. The engines are loaded on first use and kept.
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

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace inklift
