// Four chunks at a time in SSE4.1 registers: lane i of every vector belongs
// to input i. Only this file's own functions are compiled for SSE4.1, so the
// rest of the program still runs on processors without it.

#include <cstring>

#include "platform/blake3/blake3_dispatch.hpp"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif

#include "platform/blake3/blake3_lanes.hpp"

namespace vorin::blake3_detail {
namespace {

// The lane type that hash_lanes is instantiated with: one 128-bit register holds the same 32-bit
// word of four inputs.
struct Sse41Lanes {
  using V = __m128i;
  static constexpr std::size_t kLanes = 4;

  static V add(V a, V b) { return _mm_add_epi32(a, b); }
  static V xor_(V a, V b) { return _mm_xor_si128(a, b); }
  static V set1(std::uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
  // Rotates right by whole bytes with one shuffle. The indices are listed from byte 15 down to
  // byte 0, so result byte 0 takes source byte 2: 0xAABBCCDD becomes 0xCCDDAABB.
  static V rot16(V x) {
    return _mm_shuffle_epi8(x, _mm_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
  }
  // Twelve is not a whole number of bytes, so two shifts are joined: right by 12 and left by 32 -
  // 12 = 20.
  static V rot12(V x) { return _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20)); }
  static V rot8(V x) {
    return _mm_shuffle_epi8(x, _mm_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
  }
  static V rot7(V x) { return _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)); }
  static V load_counter(const std::uint32_t* words) { return _mm_loadu_si128(reinterpret_cast<const V*>(words)); }

  // Turns four rows into four columns in place. The first step gives a0 b0 a1 b1 and c0 d0 c1 d1;
  // joining their low halves gives a0 b0 c0 d0.
  static void transpose(V& a, V& b, V& c, V& d) {
    const V ab01 = _mm_unpacklo_epi32(a, b);
    const V ab23 = _mm_unpackhi_epi32(a, b);
    const V cd01 = _mm_unpacklo_epi32(c, d);
    const V cd23 = _mm_unpackhi_epi32(c, d);
    a = _mm_unpacklo_epi64(ab01, cd01);
    b = _mm_unpackhi_epi64(ab01, cd01);
    c = _mm_unpacklo_epi64(ab23, cd23);
    d = _mm_unpackhi_epi64(ab23, cd23);
  }

  // Each group reads 16 bytes from every input and transposes them. Word 6 of the block, bytes 24
  // to 27, is in group 1 and ends up in m[6] for all four inputs.
  static void load_block(const std::uint8_t* const* inputs, std::size_t offset, V m[16]) {
    for (std::size_t group = 0; group < 4; ++group) {
      for (std::size_t lane = 0; lane < 4; ++lane)
        m[4 * group + lane] = _mm_loadu_si128(reinterpret_cast<const V*>(inputs[lane] + offset + 16 * group));
      transpose(m[4 * group], m[4 * group + 1], m[4 * group + 2], m[4 * group + 3]);
    }
  }

  // Transposes h in place, so its lanes are no longer usable afterwards. Words 0 to 3 of a lane
  // are then in h[lane] and words 4 to 7 in h[lane + 4].
  static void store_cvs(V h[8], std::uint8_t* out) {
    transpose(h[0], h[1], h[2], h[3]);
    transpose(h[4], h[5], h[6], h[7]);
    for (std::size_t lane = 0; lane < 4; ++lane) {
      _mm_storeu_si128(reinterpret_cast<V*>(out + lane * kOutLen), h[lane]);
      _mm_storeu_si128(reinterpret_cast<V*>(out + lane * kOutLen + 16), h[lane + 4]);
    }
  }
};

}  // namespace

void hash_many_sse41(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                     const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                     std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  // With ten inputs, two groups of four run here and the last two go to the portable hasher.
  hash_many_lanes<Sse41Lanes>(inputs, count, blocks, key, counter, increment_counter, flags, flags_start,
                              flags_end, out, hash_many_portable);
}

}  // namespace vorin::blake3_detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
