/*
 * Mixes a chaining value and one 64-byte block in plain C++. Both public compressions run
 * compress_state and differ in what they keep of its 16 words: compress_in_place folds them into
 * the next chaining value, compress_xof writes out 64 bytes. hash_many_portable chains
 * compress_in_place over the blocks of each input, one input after another.
 */
#include "platform/blake3/blake3_compress.hpp"

#include <cstring>

namespace vorin::blake3_detail {
namespace {

// c must be 1 to 31, since a shift by 32 is undefined; the callers use 16, 12, 8 and 7.
inline std::uint32_t rotr32(std::uint32_t w, unsigned c) { return (w >> c) | (w << (32 - c)); }

inline void g(std::uint32_t* s, std::size_t a, std::size_t b, std::size_t c, std::size_t d, std::uint32_t x,
              std::uint32_t y) {
  // Each step uses the result of the one before, so the order is fixed. Sums wrap at 32 bits by
  // design.
  s[a] = s[a] + s[b] + x;
  s[d] = rotr32(s[d] ^ s[a], 16);
  s[c] = s[c] + s[d];
  s[b] = rotr32(s[b] ^ s[c], 12);
  s[a] = s[a] + s[b] + y;
  s[d] = rotr32(s[d] ^ s[a], 8);
  s[c] = s[c] + s[d];
  s[b] = rotr32(s[b] ^ s[c], 7);
}

inline void round_fn(std::uint32_t s[16], const std::uint32_t m[16], std::size_t r) {
  const auto& k = kMsgSchedule[r];
  // The state is seen as a 4x4 grid: these four calls mix its columns, the next four its
  // diagonals. Within each group no two calls share a word.
  g(s, 0, 4, 8, 12, m[k[0]], m[k[1]]);
  g(s, 1, 5, 9, 13, m[k[2]], m[k[3]]);
  g(s, 2, 6, 10, 14, m[k[4]], m[k[5]]);
  g(s, 3, 7, 11, 15, m[k[6]], m[k[7]]);
  g(s, 0, 5, 10, 15, m[k[8]], m[k[9]]);
  g(s, 1, 6, 11, 12, m[k[10]], m[k[11]]);
  g(s, 2, 7, 8, 13, m[k[12]], m[k[13]]);
  g(s, 3, 4, 9, 14, m[k[14]], m[k[15]]);
}

void compress_state(std::uint32_t s[16], const std::uint32_t cv[8], const std::uint8_t block[kBlockLen],
                    std::uint8_t block_len, std::uint64_t counter, std::uint8_t flags) {
  std::uint32_t m[16];
  for (std::size_t i = 0; i < 16; ++i) m[i] = load_le32(block + 4 * i);
  for (std::size_t i = 0; i < 8; ++i) s[i] = cv[i];
  s[8] = kIv[0];
  s[9] = kIv[1];
  s[10] = kIv[2];
  s[11] = kIv[3];
  s[12] = static_cast<std::uint32_t>(counter);
  // The counter is split in two words: 2^32 + 5 gives s[12] = 5 and s[13] = 1.
  s[13] = static_cast<std::uint32_t>(counter >> 32);
  s[14] = block_len;
  s[15] = flags;
  for (std::size_t r = 0; r < 7; ++r) round_fn(s, m, r);
}

}  // namespace

void compress_in_place(std::uint32_t cv[8], const std::uint8_t block[kBlockLen], std::uint8_t block_len,
                       std::uint64_t counter, std::uint8_t flags) {
  std::uint32_t s[16];
  compress_state(s, cv, block, block_len, counter, flags);
  for (std::size_t i = 0; i < 8; ++i) cv[i] = s[i] ^ s[i + 8];
}

void compress_xof(const std::uint32_t cv[8], const std::uint8_t block[kBlockLen], std::uint8_t block_len,
                  std::uint64_t counter, std::uint8_t flags, std::uint8_t out[64]) {
  std::uint32_t s[16];
  compress_state(s, cv, block, block_len, counter, flags);
  for (std::size_t i = 0; i < 8; ++i) {
    // The first 32 bytes equal what compress_in_place yields for the same arguments; the other 32
    // mix the incoming chaining value back in.
    store_le32(out + 4 * i, s[i] ^ s[i + 8]);
    store_le32(out + 32 + 4 * i, s[i + 8] ^ cv[i]);
  }
}

void hash_many_portable(const std::uint8_t* const* inputs, std::size_t count, std::size_t blocks,
                        const std::uint32_t key[8], std::uint64_t counter, bool increment_counter,
                        std::uint8_t flags, std::uint8_t flags_start, std::uint8_t flags_end,
                        std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t cv[8];
    std::memcpy(cv, key, sizeof cv);
    const std::uint8_t* input = inputs[i];
    std::uint8_t block_flags = flags | flags_start;
    for (std::size_t b = 0; b < blocks; ++b) {
      // With 16 blocks the start flags go on block 0 and the end flags on block 15; a single
      // block, as for a parent, carries both.
      if (b + 1 == blocks) block_flags |= flags_end;
      compress_in_place(cv, input + b * kBlockLen, kBlockLen, counter, block_flags);
      block_flags = flags;
    }
    for (std::size_t w = 0; w < 8; ++w) store_le32(out + i * kOutLen + 4 * w, cv[w]);
    // Chunks are numbered by position, while parents share one counter.
    if (increment_counter) ++counter;
  }
}

}  // namespace vorin::blake3_detail
