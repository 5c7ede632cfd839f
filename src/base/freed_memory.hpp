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

}  // namespace vorin
