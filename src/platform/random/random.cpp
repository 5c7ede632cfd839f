/*
 * Draws random numbers and bytes from libsodium, starting the library on the first request.
 */
#include "platform/random/random.hpp"

#include <sodium.h>

#include "base/log_line.hpp"

namespace vorin {
namespace {

void ensure_started() {
  // A static initialiser runs once even when threads arrive together; the others wait for it to
  // finish.
  static const bool started = [] {
    if (sodium_init() < 0) {
      log_line("random: libsodium did not start");
      return false;
    }
    return true;
  }();
  (void)started;
}

}  // namespace

std::uint32_t random_below(std::uint32_t upper_bound) {
  ensure_started();
  return randombytes_uniform(upper_bound);
}

void random_fill(void* buffer, std::size_t size) {
  ensure_started();
  randombytes_buf(buffer, size);
}

}  // namespace vorin
