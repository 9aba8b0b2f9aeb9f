#pragma once

namespace inklift {

// The C library gives threads that allocate at the same time heaps of their own (arenas), up to
// eight per processor, each reserving 64 MB of address space. The engines load and read on many
// threads, so under an address-space limit (ulimit -v) those reservations, not the memory in use,
// left no room to read a large image. Where such a limit is set, the threads share a few arenas;
// elsewhere they keep their own, which leave less memory behind after a release. Called once at
// start, before the engines' threads are made.
void shareHeapArenasUnderAddressSpaceLimit();

}  // namespace inklift
