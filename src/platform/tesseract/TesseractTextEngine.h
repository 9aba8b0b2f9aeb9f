#pragma once

#include "platform/TextEngine.h"

#include <memory>

namespace inklift {

// Text recognition with Tesseract and the language data of Debian's tesseract-ocr-* packages.
class TesseractTextEngine final : public TextEngine {
public:
    TesseractTextEngine();
    ~TesseractTextEngine() override;

    std::variant<QList<TextObservation>, RecognitionError> recognize(const QImage &image,
                                                                    RecognitionProfile profile) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace inklift
