#pragma once

#include <QString>

#include <functional>

namespace inklift {

// Asks the person for one image file, in the desktop's own file chooser where it has one.
class ImageFileChooser {
public:
    virtual ~ImageFileChooser() = default;
    // Opens the chooser in `startFolder` and returns; `done` gets the chosen file's path, or an
    // empty string when the person chose none, once, on the calling thread's event loop.
    virtual void chooseImageFile(const QString &startFolder, std::function<void(const QString &path)> done) = 0;
};

}  // namespace inklift
