// Eight chunks at a time in AVX2 registers: lane i of every vector belongs
// to input i. Only this file's own functions are compiled for AVX2, so the
// rest of the program still runs on processors without it.

#include <cstring>

#include "platform/blake3/blake3_dispatch.hpp"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace vorin::blake3_detail {
namespace {

using V = __m256i;

inline V add(V a, V b) { return _mm256_add_epi32(a, b); }
inline V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
inline V set1(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
inline V rot16(V x) {
  return _mm256_shuffle_epi8(x, _mm256_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2, 13, 12, 15,
                                                14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
}
inline V rot12(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
inline V rot8(V x) {
  return _mm256_shuffle_epi8(x, _mm256_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1, 12, 15, 14,
                                                13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
}
inline V rot7(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }

inline void g(V& a, V& b, V& c, V& d, V x, V y) {
  a = add(add(a, b), x);
  d = rot16(xor_(d, a));
  c = add(c, d);
  b = rot12(xor_(b, c));
  a = add(add(a, b), y);
  d = rot8(xor_(d, a));
  c = add(c, d);
  b = rot7(xor_(b, c));
}

inline void round_fn(V v[16], const V m[16], std::size_t r) {
  const auto& s = kMsgSchedule[r];
  g(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]]);
  g(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]]);
  g(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]]);
  g(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]]);
  g(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]]);
  g(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]]);
  g(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]]);
  g(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]]);
}

// Transposes an 8x8 matrix of 32-bit words held as eight rows.
inline void transpose8(V v[8]) {
  const V ab0145 = _mm256_unpacklo_epi32(v[0], v[1]);
  const V ab2367 = _mm256_unpackhi_epi32(v[0], v[1]);
  const V cd0145 = _mm256_unpacklo_epi32(v[2], v[3]);
  const V cd2367 = _mm256_unpackhi_epi32(v[2], v[3]);
  const V ef0145 = _mm256_unpacklo_epi32(v[4], v[5]);
  const V ef2367 = _mm256_unpackhi_epi32(v[4], v[5]);
  const V gh0145 = _mm256_unpacklo_epi32(v[6], v[7]);
  const V gh2367 = _mm256_unpackhi_epi32(v[6], v[7]);
  const V abcd04 = _mm256_unpacklo_epi64(ab0145, cd0145);
  const V abcd15 = _mm256_unpackhi_epi64(ab0145, cd0145);
  const V abcd26 = _mm256_unpacklo_epi64(ab2367, cd2367);
  const V abcd37 = _mm256_unpackhi_epi64(ab2367, cd2367);
  const V efgh04 = _mm256_unpacklo_epi64(ef0145, gh0145);
  const V efgh15 = _mm256_unpackhi_epi64(ef0145, gh0145);
  const V efgh26 = _mm256_unpacklo_epi64(ef2367, gh2367);
  const V efgh37 = _mm256_unpackhi_epi64(ef2367, gh2367);
  v[0] = _mm256_permute2x128_si256(abcd04, efgh04, 0x20);
  v[1] = _mm256_permute2x128_si256(abcd15, efgh15, 0x20);
  v[2] = _mm256_permute2x128_si256(abcd26, efgh26, 0x20);
  v[3] = _mm256_permute2x128_si256(abcd37, efgh37, 0x20);
  v[4] = _mm256_permute2x128_si256(abcd04, efgh04, 0x31);
  v[5] = _mm256_permute2x128_si256(abcd15, efgh15, 0x31);
  v[6] = _mm256_permute2x128_si256(abcd26, efgh26, 0x31);
  v[7] = _mm256_permute2x128_si256(abcd37, efgh37, 0x31);
}

void hash8(const std::uint8_t* const* inputs, std::size_t blocks, const std::uint32_t key[8],
           std::uint64_t counter, bool increment_counter, std::uint8_t flags, std::uint8_t flags_start,
           std::uint8_t flags_end, std::uint8_t* out) {
  V h[8];
  for (std::size_t i = 0; i < 8; ++i) h[i] = set1(key[i]);
  std::uint32_t lo[8], hi[8];
  for (std::size_t i = 0; i < 8; ++i) {
    const std::uint64_t c = counter + (increment_counter ? i : 0);
    lo[i] = static_cast<std::uint32_t>(c);
    hi[i] = static_cast<std::uint32_t>(c >> 32);
  }
  const V counter_lo = _mm256_loadu_si256(reinterpret_cast<const V*>(lo));
  const V counter_hi = _mm256_loadu_si256(reinterpret_cast<const V*>(hi));
  std::uint8_t block_flags = flags | flags_start;
  for (std::size_t b = 0; b < blocks; ++b) {
    if (b + 1 == blocks) block_flags |= flags_end;
    V m[16];
    for (std::size_t half = 0; half < 2; ++half) {
      for (std::size_t lane = 0; lane < 8; ++lane)
        m[8 * half + lane] =
            _mm256_loadu_si256(reinterpret_cast<const V*>(inputs[lane] + b * kBlockLen + 32 * half));
      transpose8(m + 8 * half);
    }
    V v[16] = {h[0],       h[1],       h[2],       h[3],       h[4],      h[5],      h[6],      h[7],
               set1(kIv[0]), set1(kIv[1]), set1(kIv[2]), set1(kIv[3]), counter_lo, counter_hi,
               set1(kBlockLen), set1(block_flags)};
    for (std::size_t r = 0; r < 7; ++r) round_fn(v, m, r);
    for (std::size_t i = 0; i < 8; ++i) h[i] = xor_(v[i], v[i + 8]);
    block_flags = flags;
  }
  transpose8(h);
  for (std::size_t lane = 0; lane < 8; ++lane)
    _mm256_storeu_si256(reinterpret_cast<V*>(out + lane * kOutLen), h[lane]);
}

}  // namespace

void hash_many_avx2(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                    const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                    std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  while (count >= 8) {
    hash8(inputs, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
    inputs += 8;
    count -= 8;
    if (increment_counter) counter += 8;
    out += 8 * kOutLen;
  }
  hash_many_sse41(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
}

}  // namespace vorin::blake3_detail

#pragma GCC pop_options

#else

namespace vorin::blake3_detail {

void hash_many_avx2(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                    const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                    std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  hash_many_portable(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
}

}  // namespace vorin::blake3_detail

#endif
