#pragma once

namespace inklift {

// Qt converts and scales large images in parts on the threads of its global pool, and waits for
// every part; a part handed to a thread that the system would not start (out of threads, or of
// memory for its stack) is never converted, and the conversion waits forever. Starts the pool's
// threads now, while they can be started, and keeps them: the pool never starts another thread.
// Called once at start, before any image work.
void startImageThreads();

}  // namespace inklift
