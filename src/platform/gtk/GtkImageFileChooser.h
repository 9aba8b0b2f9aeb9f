#pragma once

#include "platform/ImageFileChooser.h"

namespace inklift {

// GTK's file chooser, in this process: the chooser of GNOME, Xfce and most other desktops, and
// the one their desktop portal shows. It opens in the start folder and offers the image types
// the program reads. Modal: `done` is called before it returns. Where GTK cannot open the
// display, `fallback` asks instead.
class GtkImageFileChooser final : public ImageFileChooser {
public:
    explicit GtkImageFileChooser(ImageFileChooser &fallback) : m_fallback(fallback) {}

    void chooseImageFile(const QString &startFolder, std::function<void(const QString &path)> done) override;

private:
    ImageFileChooser &m_fallback;
};

}  // namespace inklift
