#pragma once
// Small pieces the benchmarks share: a stopwatch around one call, and
// reproducible bytes that do not compress.

#include <chrono>
#include <cstdint>
#include <string>

namespace vorin::bench {

template <class F>
double seconds_of(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `n` bytes from a linear congruential sequence started at `seed`.
inline std::string pseudo_random_bytes(std::size_t n, std::uint32_t seed = 12345) {
  std::string s(n, '\0');
  std::uint32_t x = seed;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

}  // namespace vorin::bench
