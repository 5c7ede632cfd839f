// Eight chunks at a time in AVX2 registers: lane i of every vector belongs
// to input i. Only this file's own functions are compiled for AVX2, so the
// rest of the program still runs on processors without it.

#include <cstring>

#include "platform/blake3/blake3_dispatch.hpp"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "platform/blake3/blake3_lanes.hpp"

namespace vorin::blake3_detail {
namespace {

// The vector operations handed to hash_many_lanes as its template argument, with one 32-bit word
// of each of eight inputs per vector.
struct Avx2Lanes {
  using V = __m256i;
  static constexpr std::size_t kLanes = 8;

  static V add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
  static V set1(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
  // Rotating by 16 bits moves whole bytes, so one shuffle does it. The indices are listed from the
  // highest byte down: byte 0 of a word comes from byte 2, and 0x11223344 becomes 0x33441122. The
  // pattern appears twice because the shuffle works within each 128-bit half.
  static V rot16(V x) {
    return _mm256_shuffle_epi8(x, _mm256_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2, 13, 12,
                                                  15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
  }
  // 12 bits are no whole number of bytes, so this takes two shifts whose counts add up to 32.
  static V rot12(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
  static V rot8(V x) {
    // Byte 0 of each word comes from byte 1 and byte 3 from byte 0: 0x11223344 becomes 0x44112233.
    return _mm256_shuffle_epi8(x, _mm256_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1, 12, 15,
                                                  14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
  }
  static V rot7(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }
  // Reads eight words, one per lane, from an address that need not be aligned.
  static V load_counter(const std::uint32_t* words) {
    return _mm256_loadu_si256(reinterpret_cast<const V*>(words));
  }

  // Transposes an 8x8 matrix of 32-bit words held as eight rows.
  static void transpose(V v[8]) {
    // Rows are a to h and the digits are columns. Unpacking works within 128-bit halves, so ab0145
    // holds a0 b0 a1 b1 in its low half and a4 b4 a5 b5 in its high half.
    const V ab0145 = _mm256_unpacklo_epi32(v[0], v[1]);
    const V ab2367 = _mm256_unpackhi_epi32(v[0], v[1]);
    const V cd0145 = _mm256_unpacklo_epi32(v[2], v[3]);
    const V cd2367 = _mm256_unpackhi_epi32(v[2], v[3]);
    const V ef0145 = _mm256_unpacklo_epi32(v[4], v[5]);
    const V ef2367 = _mm256_unpackhi_epi32(v[4], v[5]);
    const V gh0145 = _mm256_unpacklo_epi32(v[6], v[7]);
    const V gh2367 = _mm256_unpackhi_epi32(v[6], v[7]);
    // Joining pairs of words gives four rows of one column per half: abcd04 is a0 b0 c0 d0, then
    // a4 b4 c4 d4.
    const V abcd04 = _mm256_unpacklo_epi64(ab0145, cd0145);
    const V abcd15 = _mm256_unpackhi_epi64(ab0145, cd0145);
    const V abcd26 = _mm256_unpacklo_epi64(ab2367, cd2367);
    const V abcd37 = _mm256_unpackhi_epi64(ab2367, cd2367);
    const V efgh04 = _mm256_unpacklo_epi64(ef0145, gh0145);
    const V efgh15 = _mm256_unpackhi_epi64(ef0145, gh0145);
    const V efgh26 = _mm256_unpacklo_epi64(ef2367, gh2367);
    const V efgh37 = _mm256_unpackhi_epi64(ef2367, gh2367);
    // 0x20 joins the two low halves, giving columns 0 to 3; 0x31 below joins the high halves for
    // columns 4 to 7. The order of the results matters: v[0] must be a0 to h0.
    v[0] = _mm256_permute2x128_si256(abcd04, efgh04, 0x20);
    v[1] = _mm256_permute2x128_si256(abcd15, efgh15, 0x20);
    v[2] = _mm256_permute2x128_si256(abcd26, efgh26, 0x20);
    v[3] = _mm256_permute2x128_si256(abcd37, efgh37, 0x20);
    v[4] = _mm256_permute2x128_si256(abcd04, efgh04, 0x31);
    v[5] = _mm256_permute2x128_si256(abcd15, efgh15, 0x31);
    v[6] = _mm256_permute2x128_si256(abcd26, efgh26, 0x31);
    v[7] = _mm256_permute2x128_si256(abcd37, efgh37, 0x31);
  }

  // Reads 64 bytes at offset from each of the eight inputs, 32 at a time. After the transpose,
  // m[w] holds word w of all eight, with half 1 giving words 8 to 15. No byte swap is needed, as
  // x86 is little-endian like the message words.
  static void load_block(const std::uint8_t* const* inputs, std::size_t offset, V m[16]) {
    for (std::size_t half = 0; half < 2; ++half) {
      for (std::size_t lane = 0; lane < 8; ++lane)
        m[8 * half + lane] = _mm256_loadu_si256(reinterpret_cast<const V*>(inputs[lane] + offset + 32 * half));
      transpose(m + 8 * half);
    }
  }

  // Turns h from one word of every lane into one whole chaining value per lane, then writes 256
  // bytes in input order. The contents of h are overwritten.
  static void store_cvs(V h[8], std::uint8_t* out) {
    transpose(h);
    for (std::size_t lane = 0; lane < 8; ++lane)
      _mm256_storeu_si256(reinterpret_cast<V*>(out + lane * kOutLen), h[lane]);
  }
};

}  // namespace

// Only fixes the lane type and passes hash_many_sse41 along to the shared template. Call it only
// where the processor has AVX2.
void hash_many_avx2(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                    const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                    std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  hash_many_lanes<Avx2Lanes>(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end,
                             out, hash_many_sse41);
}

}  // namespace vorin::blake3_detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
