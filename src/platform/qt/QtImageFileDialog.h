#pragma once

#include "platform/ImageFileChooser.h"

namespace inklift {

// Qt's file dialog: the desktop's native one where Qt's platform theme has it (the GTK dialog
// under the gtk3 theme), Qt's own otherwise. Modal: `done` is called before it returns.
class QtImageFileDialog final : public ImageFileChooser {
public:
    void chooseImageFile(const QString &startFolder, std::function<void(const QString &path)> done) override;
};

}  // namespace inklift
