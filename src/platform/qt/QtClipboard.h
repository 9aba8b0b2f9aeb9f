#pragma once

#include "platform/Clipboard.h"

#include <QObject>

namespace inklift {

// The desktop clipboard through Qt. The application owns the selection until another client
// takes it, so the text stays pasteable after the overlay has closed. Qt reads another program's
// image on the main thread, waiting for it (Wayland); on X11 `X11Clipboard` reads it without.
class QtClipboard : public Clipboard {
public:
    QtClipboard();
    void setText(const QString &text) override;
    void readImage(std::function<void(ImageRead)> done) override;
    quint64 changeCount() const override { return m_changes; }

protected:
    // The MIME types of the raster formats Qt decodes (see RasterImageFormats.h).
    static QStringList decodableMimeTypes();

private:
    QObject m_context;
    quint64 m_changes = 0;
};

}  // namespace inklift
