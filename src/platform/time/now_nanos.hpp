#pragma once
// The present moment as a plain number, for seeding draws.

#include <cstdint>

namespace vorin {

// Nanoseconds since the Unix epoch; 0 when the clock is before it.
std::uint64_t now_nanos();

}  // namespace vorin
