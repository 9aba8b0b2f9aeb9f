#pragma once

#include <tesseract/baseapi.h>

namespace inklift {

// Tesseract keeps each dictionary it loads in a process-wide cache, shared by the engines of that
// language, and keeps it there once the last of them has ended: the dictionaries of every language
// the process ever loaded stay in memory. The cache can only be emptied while no engine lives, since
// an engine that ends after one of its dictionaries was dropped frees it a second time. Every engine
// is a CountedEngine: it counts as alive from before it loads until it has fully ended.
class CountedEngine final : public tesseract::TessBaseAPI {
public:
    CountedEngine();
    ~CountedEngine() override;
};

// Drops every dictionary from Tesseract's cache, when no CountedEngine lives (false, and nothing
// dropped, while one does).
bool dropCachedDictionariesIfNoEngineLives();

}  // namespace inklift
