#pragma once

#include <QImage>
#include <QString>

namespace inklift {

// The desktop's general clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces whatever the clipboard held by the plain text.
    virtual void setText(const QString &text) = 0;
    // The image the clipboard holds, or a null image when it holds none that decodes.
    virtual QImage image() = 0;
};

}  // namespace inklift
