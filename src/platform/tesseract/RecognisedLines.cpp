#include "platform/tesseract/RecognisedLines.h"

#include <tesseract/baseapi.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace inklift {

void runTesseractSingleThreaded() {
    using SetMaxActiveLevels = void (*)(int);
    if (const auto setMaxActiveLevels =
            reinterpret_cast<SetMaxActiveLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels")))
        setMaxActiveLevels(0);
}

QList<RecognisedLine> recognisedLines(tesseract::TessBaseAPI &engine) {
    QList<RecognisedLine> lines;
    const std::unique_ptr<tesseract::ResultIterator> iterator(engine.GetIterator());
    if (!iterator || iterator->Empty(tesseract::RIL_TEXTLINE))
        return lines;
    do {
        const std::unique_ptr<char[]> utf8(iterator->GetUTF8Text(tesseract::RIL_TEXTLINE));
        QString text = utf8 ? QString::fromUtf8(utf8.get()) : QString();
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (text.trimmed().isEmpty())
            continue;
        int left = 0, top = 0, right = 0, bottom = 0;
        iterator->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom);
        const float confidence = std::clamp(iterator->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
        lines.append({QRectF(left, top, right - left, bottom - top), {text, confidence}});
    } while (iterator->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

}  // namespace inklift
