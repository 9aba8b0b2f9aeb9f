#pragma once

#include <QtGlobal>

namespace inklift {

// Whether this much more address space (and memory, where the system commits it strictly) can be
// had now: a moment's mapping, given back at once. Tesseract's constructor crashes when one of its
// allocations fails, so engines load only where this holds for all of them. A system that
// overcommits memory, as Linux does by default, grants any size that the address space holds.
bool memoryAvailable(qint64 bytes);

}  // namespace inklift
