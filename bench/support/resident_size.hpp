#pragma once
// The process's resident size now, in bytes, as /proc/self/statm tells it, and
// the part of it the heap holds for live allocations (what the allocator keeps
// beyond that is freed memory it has not given back).

#include <cstddef>

namespace vorin::bench {

std::size_t resident_bytes();
std::size_t heap_in_use_bytes();

}  // namespace vorin::bench
