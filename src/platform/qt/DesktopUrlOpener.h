/*
 * Declares the UrlOpener that opens URLs through Qt's desktop services.
 */
#pragma once

#include "platform/UrlOpener.h"

namespace inklift {

class DesktopUrlOpener final : public UrlOpener {
public:
    void open(const QUrl &url) override;
};

}  // namespace inklift
