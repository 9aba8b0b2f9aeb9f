#pragma once

#include <QUrl>

namespace inklift {

// Opens a URL with the desktop's default handler (the web browser for a web page).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url) = 0;
};

}  // namespace inklift
