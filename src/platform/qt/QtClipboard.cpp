#include "platform/qt/QtClipboard.h"

#include "platform/qt/RasterImageFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace inklift {

// This program's own changes are counted when they are made, another program's when Qt hears of
// them.
QtClipboard::QtClipboard() {
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &m_context, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !QGuiApplication::clipboard()->ownsClipboard())
            ++m_changes;
    });
}

// Setting the text replaces everything the clipboard offered (text, images, files) in one step;
// clearing it first would only add a moment in which it holds nothing.
void QtClipboard::setText(const QString &text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    ++m_changes;
}

QStringList QtClipboard::decodableMimeTypes() {
    QStringList types;
    for (const QByteArray &type : rasterImageMimeTypes())
        types.append(QString::fromLatin1(type));
    return types;
}

void QtClipboard::readImage(std::function<void(ImageRead)> done) {
    ImageRead result = QCoreApplication::translate("inklift::Clipboard", "The clipboard holds no image.");
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)) {
        const QStringList decodable = decodableMimeTypes();
        for (const QString &mimeType : data->formats()) {
            if (!decodable.contains(mimeType))
                continue;
            const QByteArray bytes = data->data(mimeType);
            if (bytes.size() > kMaxClipboardImageBytes) {
                result = QCoreApplication::translate("inklift::Clipboard", "The clipboard image is larger than %1 MiB.")
                             .arg(kMaxClipboardImageBytes >> 20);
                break;
            }
            if (!bytes.isEmpty()) {
                result = EncodedImage{bytes, mimeType};
                break;
            }
        }
    }
    QMetaObject::invokeMethod(
        &m_context, [done = std::move(done), result = std::move(result)] { done(result); }, Qt::QueuedConnection);
}

}  // namespace inklift
