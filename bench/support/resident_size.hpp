#pragma once
// The process's resident size now, in bytes, as /proc/self/statm tells it.

#include <cstddef>

namespace vorin::bench {

std::size_t resident_bytes();

}  // namespace vorin::bench
