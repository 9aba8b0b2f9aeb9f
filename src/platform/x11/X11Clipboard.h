#pragma once

#include "platform/qt/QtClipboard.h"

#include <chrono>

namespace inklift {

// How long, and how much, a read of another program's clipboard image may take. A program that
// converts a large image on request may take a few seconds to answer, as long as Qt waits.
struct ClipboardReadLimits {
    std::chrono::milliseconds answerTimeout{5000};
    std::chrono::milliseconds readTimeout{30000};
    qint64 maxBytes = kMaxClipboardImageBytes;
};

// The clipboard of an X11 session. The image is read over a connection of its own, driven by the
// event loop: the program that holds the clipboard is never waited for, so one that never
// answers, or sends without end, costs the main thread nothing. Such a read ends with what
// happened, after at most `answerTimeout` without a word from that program, `readTimeout` in all,
// or kMaxClipboardImageBytes.
class X11Clipboard final : public QtClipboard {
public:
    using Limits = ClipboardReadLimits;
    explicit X11Clipboard(Limits limits = {}) : m_limits(limits) {}
    void readImage(std::function<void(ImageRead)> done) override;

private:
    Limits m_limits;
};

}  // namespace inklift
