#pragma once

#include "platform/Clipboard.h"

namespace inklift {

// The desktop clipboard through Qt. The application owns the selection until another client
// takes it, so the text stays pasteable after the overlay has closed.
class QtClipboard final : public Clipboard {
public:
    void setText(const QString &text) override;
    std::optional<EncodedImage> encodedImage() override;
};

}  // namespace inklift
