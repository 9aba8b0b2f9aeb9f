#pragma once

#include "reading/TextEngine.h"

#include <memory>

namespace inklift {

// Text recognition with Tesseract and the language data of Debian's tesseract-ocr-* packages.
// The English engines are loaded on worker threads of their own (one engine each) and kept: the
// independent lines of a screen image are recognised in parallel while the calling thread waits.
// Lines that English does not read well, and extracted images, are read by one MultilingualReader
// in the language of their script; its models load when first needed and are released after a
// minute in which no recognition needed them, and the English engines load again then, so that
// Tesseract's dictionary cache can let go of the released languages' dictionaries.
class TesseractTextEngine final : public TextEngine {
public:
    // `tessdataDir` holds the *.traineddata files; `workerCount` 0 picks one by the processor count.
    explicit TesseractTextEngine(QString tessdataDir = defaultTessdataDir(), int workerCount = 0);
    ~TesseractTextEngine() override;

    // TESSDATA_PREFIX when it is set (Tesseract's own convention), else Debian's tessdata folder.
    static QString defaultTessdataDir();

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
