#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

namespace inklift {

void QtClipboard::setText(const QString &text) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
}

std::optional<EncodedImage> QtClipboard::encodedImage() {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return std::nullopt;
    const QList<QByteArray> decodable = QImageReader::supportedMimeTypes();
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
