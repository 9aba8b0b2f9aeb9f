#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace inklift {

void QtClipboard::setText(const QString &text) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
}

QImage QtClipboard::image() { return QGuiApplication::clipboard()->image(QClipboard::Clipboard); }

}  // namespace inklift
