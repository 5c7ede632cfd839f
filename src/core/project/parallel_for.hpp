#pragma once
// Runs a body once for every index below a count, on up to `workers` threads
// that take the next index from a shared counter. Returns when all are done.

#include <cstddef>
#include <functional>

namespace vorin {

void parallel_for(std::size_t count, std::size_t workers, const std::function<void(std::size_t)>& body);

}  // namespace vorin
