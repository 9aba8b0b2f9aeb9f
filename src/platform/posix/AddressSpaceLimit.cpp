#include "platform/posix/AddressSpaceLimit.h"

#include <alloca.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace inklift {

namespace {
constexpr int kSharedHeapArenas = 4;
// The stack that the system gives a thread by default; deeper the main thread never went.
constexpr std::size_t kMainStackBytes = std::size_t(8) << 20;
// Left unused below the grown stack's end, for the frames of this very growth.
constexpr std::size_t kStackMarginBytes = std::size_t(64) << 10;

// Moves the stack pointer `bytes` down and touches the stack there, which maps the stack down to it.
[[gnu::noinline]] void touchStackBelow(std::size_t bytes) {
    auto *end = static_cast<volatile char *>(alloca(bytes));
    end[0] = 0;
}

void growMainThreadStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return;
    void *lowest = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    if (!known)
        return;
    const auto top = reinterpret_cast<std::uintptr_t>(lowest) + size;
    const char here = 0;
    const std::size_t used = top - reinterpret_cast<std::uintptr_t>(&here);
    const std::size_t wanted = std::min(size, kMainStackBytes);
    if (wanted > used + kStackMarginBytes)
        touchStackBelow(wanted - used - kStackMarginBytes);
}
}  // namespace

void adaptToAddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    mallopt(M_ARENA_MAX, kSharedHeapArenas);
    growMainThreadStack();
}

}  // namespace inklift
