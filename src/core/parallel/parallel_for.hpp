#pragma once
// Runs body(i) for i in [0, count) on up to `threads` threads (the calling
// thread included). Each index runs exactly once; the order is unspecified.
// The body must not throw.

#include <cstddef>
#include <functional>

namespace vorin {

// The number of threads worth using on this machine (at least 1).
std::size_t available_threads();

void parallel_for(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& body);

}  // namespace vorin
