#include "platform/qt/QtImageFileDialog.h"

#include "platform/qt/RasterImageFormats.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace inklift {

void QtImageFileDialog::chooseImageFile(const QString &startFolder, std::function<void(const QString &)> done) {
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(startFolder);
    QStringList imageTypes;
    for (const QByteArray &mimeType : rasterImageMimeTypes())
        imageTypes.append(QString::fromLatin1(mimeType));
    dialog.setMimeTypeFilters(imageTypes);
    // One entry that shows every image type at once, chosen by default.
    QStringList patterns;
    for (const QByteArray &suffix : rasterImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(suffix));
    //: The name of the file chooser's filter of every image type. Keep "(%1)" in plain parentheses:
    //: the chooser reads the file patterns from them.
    const QString allImages =
        QCoreApplication::translate("inklift::ImageExtraction", "Images (%1)").arg(patterns.join(QLatin1Char(' ')));
    dialog.setNameFilters(QStringList{allImages} + dialog.nameFilters());
    dialog.selectNameFilter(allImages);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    done(chosen ? dialog.selectedFiles().first() : QString());
}

}  // namespace inklift
