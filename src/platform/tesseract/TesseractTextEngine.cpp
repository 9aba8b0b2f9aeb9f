#include "platform/tesseract/TesseractTextEngine.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <mutex>

namespace inklift {

struct TesseractTextEngine::Impl {
    std::mutex mutex;
    std::unique_ptr<tesseract::TessBaseAPI> api;
    QString initError;
};

TesseractTextEngine::TesseractTextEngine() : m_impl(std::make_unique<Impl>()) {}
TesseractTextEngine::~TesseractTextEngine() = default;

std::variant<QList<TextObservation>, RecognitionError> TesseractTextEngine::recognize(const QImage &image,
                                                                                     RecognitionProfile profile) {
    std::lock_guard lock(m_impl->mutex);
    if (!m_impl->api) {
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(nullptr, profile == RecognitionProfile::ScreenCapture ? "eng" : "eng") != 0)
            return RecognitionError{QStringLiteral("Could not load the language data for eng")};
        m_impl->api = std::move(api);
    }
    tesseract::TessBaseAPI &api = *m_impl->api;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    api.SetImage(rgb.constBits(), rgb.width(), rgb.height(), 3, static_cast<int>(rgb.bytesPerLine()));
    if (api.Recognize(nullptr) != 0)
        return RecognitionError{QStringLiteral("Recognition failed")};
    QList<TextObservation> observations;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        do {
            std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            int left, top, right, bottom;
            it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
            QString line = QString::fromUtf8(text.get());
            while (line.endsWith(QLatin1Char('\n')))
                line.chop(1);
            const double w = rgb.width(), h = rgb.height();
            const QRectF box(left / w, (h - bottom) / h, (right - left) / w, (bottom - top) / h);
            observations.append({box, {{line, it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f}}});
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api.Clear();
    return observations;
}

}  // namespace inklift
