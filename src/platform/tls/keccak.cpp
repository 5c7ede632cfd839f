/*
 * Implements the Keccak sponge over a 200-byte state of 25 lanes. Input is XORed into the first
 * `rate_` bytes, and the permutation runs each time that block fills. The first squeeze pads the
 * last block and flips the sponge to output; later squeezes read on from `position_` and permute
 * again when a block is used up. Absorbing and squeezing share `state_` and `position_`, which is
 * why all input has to come first. The fixed-length hashes are one-shot uses of the same sponge.
 */
#include "platform/tls/keccak.hpp"

#include <bit>

#include <openssl/crypto.h>

#include "platform/tls/cpu_clones.hpp"

namespace vorin {

namespace {

// One constant per round, used in order. The even count matters: rounds run in pairs, so the
// result ends in the set of lanes it started from.
constexpr std::array<std::uint64_t, 24> kRoundConstants = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL, 0x8000000080008000ULL,
    0x000000000000808bULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008aULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800aULL, 0x800000008000000aULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL};

// Lanes hold their bytes least significant first. Byte 10, for instance, is bits 16 to 23 of lane
// 1, and shifting gives the same answer on hosts of either byte order.
std::uint8_t lane_byte(const std::array<std::uint64_t, 25>& lanes, std::size_t i) {
  return static_cast<std::uint8_t>(lanes[i / 8] >> (8 * (i % 8)));
}

void xor_byte(std::array<std::uint64_t, 25>& lanes, std::size_t i, std::uint8_t byte) {
  lanes[i / 8] ^= static_cast<std::uint64_t>(byte) << (8 * (i % 8));
}

// The 25 lanes live in local variables for the whole permutation, so that the compiler keeps
// as many in registers as there are and never goes through the state's memory between rounds.
// A round reads one set of lanes and writes the other (theta, rho and pi, chi and iota fused,
// row by row of the output, so that only a row's worth of values is live at a time); two rounds
// per step swap the sets back, and the twelve steps are unrolled.
struct Lanes {
  std::uint64_t l[25];
};

// `in` and `out` must be different objects: the first rows of `out` are written while later rows
// still read from `in`.
[[gnu::always_inline]] inline void keccak_round(const Lanes& in, Lanes& out, std::uint64_t rc) {
  const std::uint64_t* a = in.l;
  std::uint64_t* e = out.l;
  // Theta: each c is the parity of one column, the lanes whose indices agree modulo 5.
  const std::uint64_t c0 = a[0] ^ a[5] ^ a[10] ^ a[15] ^ a[20];
  const std::uint64_t c1 = a[1] ^ a[6] ^ a[11] ^ a[16] ^ a[21];
  const std::uint64_t c2 = a[2] ^ a[7] ^ a[12] ^ a[17] ^ a[22];
  const std::uint64_t c3 = a[3] ^ a[8] ^ a[13] ^ a[18] ^ a[23];
  const std::uint64_t c4 = a[4] ^ a[9] ^ a[14] ^ a[19] ^ a[24];
  // The value to XOR into each column: the parity of the column before it and that of the column
  // after it, rotated by one. It is applied below as each lane is read.
  const std::uint64_t d0 = c4 ^ std::rotl(c1, 1);
  const std::uint64_t d1 = c0 ^ std::rotl(c2, 1);
  const std::uint64_t d2 = c1 ^ std::rotl(c3, 1);
  const std::uint64_t d3 = c2 ^ std::rotl(c4, 1);
  const std::uint64_t d4 = c3 ^ std::rotl(c0, 1);
  {
    // Each b is a lane after theta, its rotation and its move to a new place. The d always matches
    // the source index modulo 5, so a[12] takes d2. Lane 0 has a rotation of zero.
    const std::uint64_t b0 = (a[0] ^ d0);
    const std::uint64_t b1 = std::rotl(a[6] ^ d1, 44);
    const std::uint64_t b2 = std::rotl(a[12] ^ d2, 43);
    const std::uint64_t b3 = std::rotl(a[18] ^ d3, 21);
    const std::uint64_t b4 = std::rotl(a[24] ^ d4, 14);
    // The row's b values are complete before chi mixes them, as each output needs two neighbours.
    // The round constant enters lane 0 only.
    e[0] = b0 ^ (~b1 & b2) ^ rc;
    e[1] = b1 ^ (~b2 & b3);
    e[2] = b2 ^ (~b3 & b4);
    e[3] = b3 ^ (~b4 & b0);
    e[4] = b4 ^ (~b0 & b1);
  }
  {
    const std::uint64_t b0 = std::rotl(a[3] ^ d3, 28);
    const std::uint64_t b1 = std::rotl(a[9] ^ d4, 20);
    const std::uint64_t b2 = std::rotl(a[10] ^ d0, 3);
    const std::uint64_t b3 = std::rotl(a[16] ^ d1, 45);
    const std::uint64_t b4 = std::rotl(a[22] ^ d2, 61);
    e[5] = b0 ^ (~b1 & b2);
    e[6] = b1 ^ (~b2 & b3);
    e[7] = b2 ^ (~b3 & b4);
    e[8] = b3 ^ (~b4 & b0);
    e[9] = b4 ^ (~b0 & b1);
  }
  {
    const std::uint64_t b0 = std::rotl(a[1] ^ d1, 1);
    const std::uint64_t b1 = std::rotl(a[7] ^ d2, 6);
    const std::uint64_t b2 = std::rotl(a[13] ^ d3, 25);
    const std::uint64_t b3 = std::rotl(a[19] ^ d4, 8);
    const std::uint64_t b4 = std::rotl(a[20] ^ d0, 18);
    e[10] = b0 ^ (~b1 & b2);
    e[11] = b1 ^ (~b2 & b3);
    e[12] = b2 ^ (~b3 & b4);
    e[13] = b3 ^ (~b4 & b0);
    e[14] = b4 ^ (~b0 & b1);
  }
  {
    const std::uint64_t b0 = std::rotl(a[4] ^ d4, 27);
    const std::uint64_t b1 = std::rotl(a[5] ^ d0, 36);
    const std::uint64_t b2 = std::rotl(a[11] ^ d1, 10);
    const std::uint64_t b3 = std::rotl(a[17] ^ d2, 15);
    const std::uint64_t b4 = std::rotl(a[23] ^ d3, 56);
    e[15] = b0 ^ (~b1 & b2);
    e[16] = b1 ^ (~b2 & b3);
    e[17] = b2 ^ (~b3 & b4);
    e[18] = b3 ^ (~b4 & b0);
    e[19] = b4 ^ (~b0 & b1);
  }
  {
    const std::uint64_t b0 = std::rotl(a[2] ^ d2, 62);
    const std::uint64_t b1 = std::rotl(a[8] ^ d3, 55);
    const std::uint64_t b2 = std::rotl(a[14] ^ d4, 39);
    const std::uint64_t b3 = std::rotl(a[15] ^ d0, 41);
    const std::uint64_t b4 = std::rotl(a[21] ^ d1, 2);
    e[20] = b0 ^ (~b1 & b2);
    e[21] = b1 ^ (~b2 & b3);
    e[22] = b2 ^ (~b3 & b4);
    e[23] = b3 ^ (~b4 & b0);
    e[24] = b4 ^ (~b0 & b1);
  }
}

}  // namespace

VORIN_CPU_CLONES void keccak_f1600(std::array<std::uint64_t, 25>& lanes) {
  Lanes a, e;
  for (int i = 0; i < 25; ++i) a.l[i] = lanes[i];
#pragma GCC unroll 12
  // Twelve steps of two rounds, matching the unroll count; after each step the current state is
  // back in `a`.
  for (std::size_t round = 0; round < kRoundConstants.size(); round += 2) {
    keccak_round(a, e, kRoundConstants[round]);
    keccak_round(e, a, kRoundConstants[round + 1]);
  }
  for (int i = 0; i < 25; ++i) lanes[i] = a.l[i];
}

// The rate has to be a multiple of 8 no larger than 200, because the lane-wise paths advance by 8
// and must land exactly on `rate_`.
KeccakSponge::KeccakSponge(std::size_t rate, std::uint8_t suffix) : rate_(rate), suffix_(suffix) {}

// Copies have their own state, and each clears it here. OPENSSL_cleanse is used since a plain
// memset before the end of an object's life may be optimised away.
KeccakSponge::~KeccakSponge() { OPENSSL_cleanse(state_.data(), sizeof(state_)); }

void KeccakSponge::absorb(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Whole lanes go in at once when the position is aligned. With `position_` at 3 and 20 bytes
    // given, five go in singly, eight as a lane and the last seven singly.
    if (position_ % 8 == 0 && bytes.size() - at >= 8) {
      std::uint64_t lane = 0;
      for (int b = 7; b >= 0; --b) lane = (lane << 8) | bytes[at + b];
      state_[position_ / 8] ^= lane;
      position_ += 8;
      at += 8;
    } else {
      xor_byte(state_, position_++, bytes[at++]);
    }
    // Permuting as soon as the block is full keeps `position_` below `rate_` on return, so the
    // padding always has a byte to go into.
    if (position_ == rate_) {
      keccak_f1600(state_);
      position_ = 0;
    }
  }
}

void KeccakSponge::pad_and_switch() {
  // If only one byte of the block is left, both XORs hit it, and 0x06 becomes 0x86. Input that
  // ended exactly on a block boundary gets a block of padding alone.
  xor_byte(state_, position_, suffix_);
  xor_byte(state_, rate_ - 1, 0x80);
  keccak_f1600(state_);
  position_ = 0;
  squeezing_ = true;
}

void KeccakSponge::squeeze(std::span<std::uint8_t> out) {
  if (!squeezing_) pad_and_switch();
  std::size_t at = 0;
  while (at < out.size()) {
    // The next block is made only when a byte of it is wanted, so output that ends on a boundary
    // costs no extra permutation.
    if (position_ == rate_) {
      keccak_f1600(state_);
      position_ = 0;
    }
    if (position_ % 8 == 0 && out.size() - at >= 8) {
      std::uint64_t lane = state_[position_ / 8];
      for (int b = 0; b < 8; ++b) out[at + b] = static_cast<std::uint8_t>(lane >> (8 * b));
      position_ += 8;
      at += 8;
    } else {
      out[at++] = lane_byte(state_, position_++);
    }
  }
}

KeccakSponge shake128() { return KeccakSponge(168, 0x1F); }
KeccakSponge shake256() { return KeccakSponge(136, 0x1F); }

std::array<std::uint8_t, 32> sha3_256(std::span<const std::uint8_t> bytes) {
  KeccakSponge sponge(136, 0x06);
  sponge.absorb(bytes);
  std::array<std::uint8_t, 32> out;
  sponge.squeeze(out);
  return out;
}

// An empty `second` absorbs nothing. The 64 bytes of output fit in one 72-byte block, so squeezing
// needs no permutation beyond the padding's.
std::array<std::uint8_t, 64> sha3_512(std::span<const std::uint8_t> first,
                                      std::span<const std::uint8_t> second) {
  KeccakSponge sponge(72, 0x06);
  sponge.absorb(first);
  sponge.absorb(second);
  std::array<std::uint8_t, 64> out;
  sponge.squeeze(out);
  return out;
}

}  // namespace vorin
