#pragma once
// Cryptographically strong random numbers from the operating system's
// generator (through libsodium).

#include <cstddef>
#include <cstdint>

namespace vorin {

// A uniformly drawn number in [0, upper_bound); 0 when upper_bound is below 2.
std::uint32_t random_below(std::uint32_t upper_bound);

void random_fill(void* buffer, std::size_t size);

}  // namespace vorin
