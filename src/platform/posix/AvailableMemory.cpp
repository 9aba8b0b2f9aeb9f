/*
 * Probes for room by reserving a private anonymous mapping of the given size and unmapping it,
 * without touching its pages.
 */
#include "platform/posix/AvailableMemory.h"

#include <sys/mman.h>

namespace inklift {

bool memoryAvailable(qint64 bytes) {
    void *reserved = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                            -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    ::munmap(reserved, size_t(bytes));
    return true;
}

}  // namespace inklift
