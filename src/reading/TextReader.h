#pragma once

#include "platform/OcrEngine.h"
#include "reading/TextEngine.h"

#include <memory>

namespace inklift {

// How Inklift reads a screen or an image, with engines of the back end. The English engines are
// loaded on worker threads of their own (one engine each) and kept: the independent lines of a
// screen image are recognised in parallel while the calling thread waits. Lines that English does
// not read well, and extracted images, are read by one MultilingualReader in the language of their
// script; its models load when first needed and are released after a minute in which no
// recognition needed them, and the English engines load again then, so that the back end can let
// go of what it keeps of the released languages (Tesseract's dictionary cache).
class TextReader final : public TextEngine {
public:
    // `workerCount` 0 picks one by the processor count.
    explicit TextReader(std::shared_ptr<OcrBackend> backend, int workerCount = 0);
    ~TextReader() override;

    void warmUp() override;
    void releaseLanguageModels() override;
    void setExpectedLanguages(const QStringList &tags) override;
    // A language file that is missing or cannot be loaded gives a RecognitionError naming it.
    std::variant<QList<TextObservation>, RecognitionError> recognize(const QImage &image,
                                                                    RecognitionProfile profile) override;

private:
    std::variant<QList<TextObservation>, RecognitionError> recognizeScreenText(const QImage &image);
    std::variant<QList<TextObservation>, RecognitionError> recognizeExtractionText(const QImage &image);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace inklift
