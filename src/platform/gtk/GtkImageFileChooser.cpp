// Before Qt's headers: GLib's headers use the word that Qt defines as its "signals" macro.
#include <gtk/gtk.h>

#include "platform/gtk/GtkImageFileChooser.h"

#include "platform/qt/RasterImageFormats.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include <optional>

namespace inklift {
namespace {

// GTK is loaded when the chooser is first asked for, not with the program: its libraries would
// take address space from every run, and a desktop without them still gets Qt's dialog.
struct Gtk {
    gboolean (*initCheck)(int *, char ***);
    GtkWidget *(*fileChooserDialogNew)(const gchar *, GtkWindow *, GtkFileChooserAction, const gchar *, ...);
    void (*setLocalOnly)(GtkFileChooser *, gboolean);
    void (*setSelectMultiple)(GtkFileChooser *, gboolean);
    gboolean (*setCurrentFolder)(GtkFileChooser *, const gchar *);
    GtkFileFilter *(*fileFilterNew)();
    void (*fileFilterSetName)(GtkFileFilter *, const gchar *);
    void (*fileFilterAddMimeType)(GtkFileFilter *, const gchar *);
    void (*addFilter)(GtkFileChooser *, GtkFileFilter *);
    void (*setDefaultResponse)(GtkDialog *, gint);
    gint (*dialogRun)(GtkDialog *);
    gchar *(*getFilename)(GtkFileChooser *);
    void (*widgetDestroy)(GtkWidget *);
    gboolean (*eventsPending)();
    gboolean (*mainIteration)();
};

template <typename Function>
bool resolve(void *library, const char *name, Function &function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// GTK with its display open, or nothing when it is not installed or cannot open the display.
const Gtk *loadedGtk() {
    static const std::optional<Gtk> gtk = []() -> std::optional<Gtk> {
        void *library = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!library)
            return std::nullopt;
        Gtk g{};
        const bool resolved =
            resolve(library, "gtk_init_check", g.initCheck) &&
            resolve(library, "gtk_file_chooser_dialog_new", g.fileChooserDialogNew) &&
            resolve(library, "gtk_file_chooser_set_local_only", g.setLocalOnly) &&
            resolve(library, "gtk_file_chooser_set_select_multiple", g.setSelectMultiple) &&
            resolve(library, "gtk_file_chooser_set_current_folder", g.setCurrentFolder) &&
            resolve(library, "gtk_file_filter_new", g.fileFilterNew) &&
            resolve(library, "gtk_file_filter_set_name", g.fileFilterSetName) &&
            resolve(library, "gtk_file_filter_add_mime_type", g.fileFilterAddMimeType) &&
            resolve(library, "gtk_file_chooser_add_filter", g.addFilter) &&
            resolve(library, "gtk_dialog_set_default_response", g.setDefaultResponse) &&
            resolve(library, "gtk_dialog_run", g.dialogRun) &&
            resolve(library, "gtk_file_chooser_get_filename", g.getFilename) &&
            resolve(library, "gtk_widget_destroy", g.widgetDestroy) &&
            resolve(library, "gtk_events_pending", g.eventsPending) &&
            resolve(library, "gtk_main_iteration", g.mainIteration);
        if (!resolved || !g.initCheck(nullptr, nullptr))
            return std::nullopt;
        return g;
    }();
    return gtk ? &*gtk : nullptr;
}

}  // namespace

void GtkImageFileChooser::chooseImageFile(const QString &startFolder, std::function<void(const QString &)> done) {
    const Gtk *gtk = loadedGtk();
    if (!gtk) {
        m_fallback.chooseImageFile(startFolder, std::move(done));
        return;
    }
    //: The title of the file chooser of "Extract from Image...".
    const QByteArray title = QCoreApplication::translate("inklift::ImageExtraction", "Extract from Image").toUtf8();
    //: The name of the file chooser's filter of every image type.
    const QByteArray imagesName = QCoreApplication::translate("inklift::ImageExtraction", "Images").toUtf8();
    // GTK translates its own buttons.
    GtkWidget *dialog = gtk->fileChooserDialogNew(title.constData(), nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
                                                  g_dgettext("gtk30", "_Cancel"), GTK_RESPONSE_CANCEL,
                                                  g_dgettext("gtk30", "_Open"), GTK_RESPONSE_ACCEPT, nullptr);
    auto *chooser = reinterpret_cast<GtkFileChooser *>(dialog);
    gtk->setLocalOnly(chooser, TRUE);
    gtk->setSelectMultiple(chooser, FALSE);
    gtk->setCurrentFolder(chooser, QFile::encodeName(startFolder).constData());
    GtkFileFilter *images = gtk->fileFilterNew();
    gtk->fileFilterSetName(images, imagesName.constData());
    for (const QByteArray &mimeType : rasterImageMimeTypes())
        gtk->fileFilterAddMimeType(images, mimeType.constData());
    gtk->addFilter(chooser, images);
    gtk->setDefaultResponse(reinterpret_cast<GtkDialog *>(dialog), GTK_RESPONSE_ACCEPT);

    // GTK's loop runs on the main context that Qt's event loop shares, so the program keeps
    // answering while the chooser is open.
    QString chosen;
    if (gtk->dialogRun(reinterpret_cast<GtkDialog *>(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar *file = gtk->getFilename(chooser)) {
            chosen = QFile::decodeName(file);
            g_free(file);
        }
    }
    gtk->widgetDestroy(dialog);
    while (gtk->eventsPending())
        gtk->mainIteration();
    done(chosen);
}

}  // namespace inklift
