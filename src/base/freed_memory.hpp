#pragma once
// Giving back to the system the memory the allocator keeps after a large piece
// of work: glibc keeps what a peak freed (in every thread's heap) for the next one.

#include <cstddef>

namespace vorin {

// A change over at least this many files counts as large: its end gives back what it freed.
inline constexpr std::size_t kLargeChangeFiles = 256;

// Returns the free memory of every heap to the system. It walks the heaps
// (milliseconds after a peak of hundreds of megabytes): for the end of work over
// many files, not for every save.
void return_freed_memory();

// Has every heap give back the free memory at its top as blocks are freed, past a
// fixed 128 KiB. Left to itself glibc raises that mark (to tens of megabytes) after
// each large block it frees, and the heaps of the worker threads, whose tops
// return_freed_memory does not shorten, keep what a peak of theirs touched. Called
// once, first thing in a program's main.
void keep_heaps_trimmed();

}  // namespace vorin
