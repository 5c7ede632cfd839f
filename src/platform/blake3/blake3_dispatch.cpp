/*
 * Picks the widest many-input hasher the running processor can execute. On x86 the compiler's
 * processor check decides between the AVX2, SSE4.1 and portable hashers. Elsewhere both checks
 * answer no, so the choice falls to the portable one.
 */
#include "platform/blake3/blake3_dispatch.hpp"

namespace vorin::blake3_detail {

#if defined(__x86_64__) || defined(__i386__)
bool cpu_has_sse41() { return __builtin_cpu_supports("sse4.1"); }
bool cpu_has_avx2() { return __builtin_cpu_supports("avx2"); }
#else
bool cpu_has_sse41() { return false; }
bool cpu_has_avx2() { return false; }

// Never chosen here; they exist so that every caller links.
void hash_many_sse41(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                     const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                     std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  hash_many_portable(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
}
void hash_many_avx2(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                    const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                    std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  hash_many_portable(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
}
#endif

HashManyFn best_hash_many() {
  // Chosen on the first call and kept; initialising a local static is thread-safe.
  static const HashManyFn chosen = [] {
    // A processor with AVX2 also has SSE4.1, so asking for SSE4.1 first would settle for four
    // lanes instead of eight.
    if (cpu_has_avx2()) return &hash_many_avx2;
    if (cpu_has_sse41()) return &hash_many_sse41;
    return &hash_many_portable;
  }();
  return chosen;
}

}  // namespace vorin::blake3_detail
