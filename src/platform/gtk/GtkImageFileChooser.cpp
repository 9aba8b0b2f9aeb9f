// Before Qt's headers: GLib's headers use the word that Qt defines as its "signals" macro.
#include <gtk/gtk.h>

#include "platform/gtk/GtkImageFileChooser.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

namespace inklift {
namespace {

bool gtkReady() {
    static const bool ready = gtk_init_check(nullptr, nullptr);
    return ready;
}

}  // namespace

void GtkImageFileChooser::chooseImageFile(const QString &startFolder, std::function<void(const QString &)> done) {
    if (!gtkReady()) {
        m_fallback.chooseImageFile(startFolder, std::move(done));
        return;
    }
    //: The title of the file chooser of "Extract from Image...".
    const QByteArray title = QCoreApplication::translate("inklift::ImageExtraction", "Extract from Image").toUtf8();
    //: The name of the file chooser's filter of every image type.
    const QByteArray imagesName = QCoreApplication::translate("inklift::ImageExtraction", "Images").toUtf8();
    // GTK translates its own buttons.
    GtkWidget *dialog = gtk_file_chooser_dialog_new(title.constData(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                    g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
                                                    g_dgettext("gtk30", "_Open"), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser *chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_select_multiple(chooser, FALSE);
    gtk_file_chooser_set_current_folder(chooser, QFile::encodeName(startFolder).constData());
    GtkFileFilter *images = gtk_file_filter_new();
    gtk_file_filter_set_name(images, imagesName.constData());
    for (const QByteArray &mimeType : QImageReader::supportedMimeTypes())
        gtk_file_filter_add_mime_type(images, mimeType.constData());
    gtk_file_chooser_add_filter(chooser, images);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);

    // GTK's loop runs on the main context that Qt's event loop shares, so the program keeps
    // answering while the chooser is open.
    QString chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar *file = gtk_file_chooser_get_filename(chooser)) {
            chosen = QFile::decodeName(file);
            g_free(file);
        }
    }
    gtk_widget_destroy(dialog);
    while (gtk_events_pending())
        gtk_main_iteration();
    done(chosen);
}

}  // namespace inklift
