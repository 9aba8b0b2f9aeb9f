#pragma once

namespace inklift {

// Under an address-space limit (ulimit -v) the engines' threads fill the address space up to the
// limit now and then; `memoryAvailable` and the checked allocations turn that into an error. Two
// things would still fail there without an error, so where such a limit is set they are settled
// at start, before the engines' threads are made:
// - The C library gives threads that allocate at the same time heaps of their own (arenas), up to
//   eight per processor, each reserving 64 MB of address space: those reservations, not the memory
//   in use, left no room to read a large image. The threads share a few arenas; without a limit
//   they keep their own, which leave less memory behind after a release.
// - The main thread's stack grows as it is used, unlike those of other threads, which are mapped
//   whole when they start: where the address space was full at that moment, the program died of a
//   segmentation fault in whatever the main thread did, and work that cannot get a thread of its
//   own runs on it. Its stack grows to its working size once, and stays.
void adaptToAddressSpaceLimit();

}  // namespace inklift
