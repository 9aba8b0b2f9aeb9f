/*
 * Caps the number of malloc arenas at four when the process's soft address-space limit is finite.
 */
#include "platform/posix/HeapArenas.h"

#include <malloc.h>
#include <sys/resource.h>

namespace inklift {

namespace {
constexpr int kSharedHeapArenas = 4;
}

void shareHeapArenasUnderAddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, kSharedHeapArenas);
}

}  // namespace inklift
