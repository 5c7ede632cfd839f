#pragma once
// The lane-parallel chunk hasher shared by the vector implementations. Each
// includes this after its target pragma and instantiates it with its own
// lane type `L`, which provides:
//   V, kLanes, add, xor_, set1, rot16, rot12, rot8, rot7,
//   load_counter(const uint32_t[kLanes]),
//   load_block(inputs, offset, V m[16])  (word j of every input's block in m[j]),
//   store_cvs(V h[8], out)               (lane i's 8 words to out + 32 i).

#include <cstddef>
#include <cstdint>

#include "platform/blake3/blake3_compress.hpp"

namespace vorin::blake3_detail {
namespace {

template <class L>
inline void lanes_g(typename L::V& a, typename L::V& b, typename L::V& c, typename L::V& d, typename L::V x,
                    typename L::V y) {
  a = L::add(L::add(a, b), x);
  d = L::rot16(L::xor_(d, a));
  c = L::add(c, d);
  b = L::rot12(L::xor_(b, c));
  a = L::add(L::add(a, b), y);
  d = L::rot8(L::xor_(d, a));
  c = L::add(c, d);
  b = L::rot7(L::xor_(b, c));
}

template <class L>
inline void lanes_round(typename L::V v[16], const typename L::V m[16], std::size_t r) {
  const auto& s = kMsgSchedule[r];
  lanes_g<L>(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]]);
  lanes_g<L>(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]]);
  lanes_g<L>(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]]);
  lanes_g<L>(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]]);
  lanes_g<L>(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]]);
  lanes_g<L>(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]]);
  lanes_g<L>(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]]);
  lanes_g<L>(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]]);
}

// Hashes exactly L::kLanes inputs.
template <class L>
void hash_lanes(const std::uint8_t* const* inputs, std::size_t blocks, const std::uint32_t key[8],
                std::uint64_t counter, bool increment_counter, std::uint8_t flags, std::uint8_t flags_start,
                std::uint8_t flags_end, std::uint8_t* out) {
  using V = typename L::V;
  V h[8];
  for (std::size_t i = 0; i < 8; ++i) h[i] = L::set1(key[i]);
  std::uint32_t lo[L::kLanes], hi[L::kLanes];
  for (std::size_t i = 0; i < L::kLanes; ++i) {
    const std::uint64_t c = counter + (increment_counter ? i : 0);
    lo[i] = static_cast<std::uint32_t>(c);
    hi[i] = static_cast<std::uint32_t>(c >> 32);
  }
  const V counter_lo = L::load_counter(lo);
  const V counter_hi = L::load_counter(hi);
  std::uint8_t block_flags = flags | flags_start;
  for (std::size_t b = 0; b < blocks; ++b) {
    if (b + 1 == blocks) block_flags |= flags_end;
    V m[16];
    L::load_block(inputs, b * kBlockLen, m);
    V v[16] = {h[0],         h[1],         h[2],         h[3],         h[4],       h[5],
               h[6],         h[7],         L::set1(kIv[0]), L::set1(kIv[1]), L::set1(kIv[2]), L::set1(kIv[3]),
               counter_lo,   counter_hi,   L::set1(kBlockLen), L::set1(block_flags)};
    for (std::size_t r = 0; r < 7; ++r) lanes_round<L>(v, m, r);
    for (std::size_t i = 0; i < 8; ++i) h[i] = L::xor_(v[i], v[i + 8]);
    block_flags = flags;
  }
  L::store_cvs(h, out);
}

// Hashes whole groups of L::kLanes inputs, then hands the rest to `rest`.
template <class L>
void hash_many_lanes(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                     const std::uint32_t key[8], std::uint64_t counter, bool increment_counter, std::uint8_t flags,
                     std::uint8_t flags_start, std::uint8_t flags_end, std::uint8_t* out, HashManyFn rest) {
  while (count >= L::kLanes) {
    hash_lanes<L>(inputs, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
    inputs += L::kLanes;
    count -= L::kLanes;
    if (increment_counter) counter += L::kLanes;
    out += L::kLanes * kOutLen;
  }
  rest(inputs, count, blocks, key, counter, increment_counter, flags, flags_start, flags_end, out);
}

}  // namespace
}  // namespace vorin::blake3_detail
