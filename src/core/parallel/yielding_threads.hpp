#pragma once
// Background work spread over a few threads that give way to every other thread
// of the machine. A checkpoint's walk of a long book's folders keeps several cores
// busy for a few dozen milliseconds; at the ordinary priority a save made
// meanwhile waits for a core each time its flush wakes it, and takes twice as
// long. At the lowest priority the walk runs on what the save leaves.
//
// The threads are started for the work and end with it: a thread's priority,
// once lowered, cannot be raised again without privileges, so the pool's threads
// are never lowered.

#include <cstddef>
#include <functional>

namespace vorin {

// Runs `work` once on each of `threads` new threads of the lowest priority, the
// loops it starts on its own thread (SerialLoops), and returns when every one has
// ended. Where no thread can be started, the calling thread runs it once instead.
// The first exception `work` threw is thrown again here, after every thread ended.
void run_on_yielding_threads(std::size_t threads, const std::function<void()>& work);

}  // namespace vorin
