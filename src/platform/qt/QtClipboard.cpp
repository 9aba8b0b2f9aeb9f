#include "platform/qt/QtClipboard.h"

#include "platform/qt/RasterImageFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace inklift {

// Setting the text replaces everything the clipboard offered (text, images, files) in one step;
// clearing it first would only add a moment in which it holds nothing.
void QtClipboard::setText(const QString &text) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); }

std::optional<EncodedImage> QtClipboard::encodedImage() {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return std::nullopt;
    const QList<QByteArray> decodable = rasterImageMimeTypes();
    const QStringList offered = data->formats();
    for (const QString &mimeType : offered) {
        if (!decodable.contains(mimeType.toLatin1()))
            continue;
        const QByteArray bytes = data->data(mimeType);
        if (!bytes.isEmpty())
            return EncodedImage{bytes, mimeType};
    }
    return std::nullopt;
}

}  // namespace inklift
