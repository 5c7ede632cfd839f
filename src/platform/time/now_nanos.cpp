/*
 * Reads the system clock as nanoseconds; a negative count becomes 0, because the unsigned cast
 * would make it huge.
 */
#include "platform/time/now_nanos.hpp"

#include <chrono>

namespace vorin {

std::uint64_t now_nanos() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  return nanos > 0 ? static_cast<std::uint64_t>(nanos) : 0;
}

}  // namespace vorin
