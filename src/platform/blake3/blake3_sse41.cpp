// Four chunks at a time in SSE4.1 registers: lane i of every vector belongs
// to input i. Only this file's own functions are compiled for SSE4.1, so the
// rest of the program still runs on processors without it.

#include <cstring>

#include "platform/blake3/blake3_dispatch.hpp"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("sse4.1")

namespace vorin::blake3_detail {
namespace {

using V = __m128i;

inline V add(V a, V b) { return _mm_add_epi32(a, b); }
inline V xor_(V a, V b) { return _mm_xor_si128(a, b); }
inline V set1(std::uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
inline V rot16(V x) { return _mm_shuffle_epi8(x, _mm_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2)); }
inline V rot12(V x) { return _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20)); }
inline V rot8(V x) { return _mm_shuffle_epi8(x, _mm_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1)); }
inline V rot7(V x) { return _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)); }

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

inline void transpose4(V& a, V& b, V& c, V& d) {
  const V ab01 = _mm_unpacklo_epi32(a, b);
  const V ab23 = _mm_unpackhi_epi32(a, b);
  const V cd01 = _mm_unpacklo_epi32(c, d);
  const V cd23 = _mm_unpackhi_epi32(c, d);
  a = _mm_unpacklo_epi64(ab01, cd01);
  b = _mm_unpackhi_epi64(ab01, cd01);
  c = _mm_unpacklo_epi64(ab23, cd23);
  d = _mm_unpackhi_epi64(ab23, cd23);
}

void hash4(const std::uint8_t* const* inputs, std::size_t blocks, const std::uint32_t key[8],
           std::uint64_t counter, bool increment_counter, std::uint8_t flags, std::uint8_t flags_start,
           std::uint8_t flags_end, std::uint8_t* out) {
  V h[8];
  for (std::size_t i = 0; i < 8; ++i) h[i] = set1(key[i]);
  std::uint32_t lo[4], hi[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint64_t c = counter + (increment_counter ? i : 0);
    lo[i] = static_cast<std::uint32_t>(c);
    hi[i] = static_cast<std::uint32_t>(c >> 32);
  }
  const V counter_lo = _mm_loadu_si128(reinterpret_cast<const V*>(lo));
  const V counter_hi = _mm_loadu_si128(reinterpret_cast<const V*>(hi));
  std::uint8_t block_flags = flags | flags_start;
  for (std::size_t b = 0; b < blocks; ++b) {
    if (b + 1 == blocks) block_flags |= flags_end;
    V m[16];
    for (std::size_t group = 0; group < 4; ++group) {
      for (std::size_t lane = 0; lane < 4; ++lane)
        m[4 * group + lane] =
            _mm_loadu_si128(reinterpret_cast<const V*>(inputs[lane] + b * kBlockLen + 16 * group));
      transpose4(m[4 * group], m[4 * group + 1], m[4 * group + 2], m[4 * group + 3]);
    }
    V v[16] = {h[0],       h[1],       h[2],       h[3],       h[4],      h[5],      h[6],      h[7],
               set1(kIv[0]), set1(kIv[1]), set1(kIv[2]), set1(kIv[3]), counter_lo, counter_hi,
               set1(kBlockLen), set1(block_flags)};
    for (std::size_t r = 0; r < 7; ++r) round_fn(v, m, r);
    for (std::size_t i = 0; i < 8; ++i) h[i] = xor_(v[i], v[i + 8]);
    block_flags = flags;
  }
  transpose4(h[0], h[1], h[2], h[3]);
  transpose4(h[4], h[5], h[6], h[7]);
  for (std::size_t lane = 0; lane < 4; ++lane) {
    _mm_storeu_si128(reinterpret_cast<V*>(out + lane * kOutLen), h[lane]);
    _mm_storeu_si128(reinterpret_cast<V*>(out + lane * kOutLen + 16), h[lane + 4]);
  }
}

}  // namespace

void hash_many_sse41(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                     const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                     std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  while (count >= 4) {
    hash4(inputs, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
    inputs += 4;
    count -= 4;
    if (increment_counter) counter += 4;
    out += 4 * kOutLen;
  }
  hash_many_portable(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
}

}  // namespace vorin::blake3_detail

#pragma GCC pop_options

#else

namespace vorin::blake3_detail {

void hash_many_sse41(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                     const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                     std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out) {
  hash_many_portable(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
}

}  // namespace vorin::blake3_detail

#endif
