#pragma once

#include <QtGlobal>

namespace inklift {

// While alive, the warnings that image decoders write for broken input (libpng, libjpeg) are
// dropped on this thread: a bad image ends silently. Critical and fatal messages pass, as do
// other threads' messages.
class DecoderWarningsSilenced {
public:
    DecoderWarningsSilenced();
    ~DecoderWarningsSilenced();
    DecoderWarningsSilenced(const DecoderWarningsSilenced &) = delete;
    DecoderWarningsSilenced &operator=(const DecoderWarningsSilenced &) = delete;
};

}  // namespace inklift
