#pragma once

#include "platform/OcrEngine.h"

namespace inklift {

// Engines of Tesseract with the language data of Debian's tesseract-ocr-* packages (LSTM models).
// Tesseract's own quirks stay here: its OpenMP teams are switched off on every thread that loads
// or reads, its images are made through Leptonica images that are checked, custom words reach it
// through an anonymous memory file, and its dictionary cache is emptied only when no engine lives
// (see CountedEngine).
class TesseractBackend final : public OcrBackend {
public:
    // `tessdataDir` holds the *.traineddata files.
    explicit TesseractBackend(QString tessdataDir = defaultTessdataDir());

    // TESSDATA_PREFIX when it is set (Tesseract's own convention), else Debian's tessdata folder.
    static QString defaultTessdataDir();

    // A language file that is missing or cannot be loaded gives a description naming it.
    std::variant<std::unique_ptr<OcrEngine>, QString> load(const QString &languages,
                                                           const QStringList &customWords = {}) override;
    std::unique_ptr<OcrImage> image(const QImage &gray) override;
    bool dropLanguageDataOfEndedEngines() override;

private:
    QString m_tessdataDir;
};

}  // namespace inklift
