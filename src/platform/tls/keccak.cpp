#include "platform/tls/keccak.hpp"

#include <bit>

#include <openssl/crypto.h>

namespace vorin {

namespace {

constexpr std::array<std::uint64_t, 24> kRoundConstants = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL, 0x8000000080008000ULL,
    0x000000000000808bULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008aULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800aULL, 0x800000008000000aULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL};

std::uint8_t lane_byte(const std::array<std::uint64_t, 25>& lanes, std::size_t i) {
  return static_cast<std::uint8_t>(lanes[i / 8] >> (8 * (i % 8)));
}

void xor_byte(std::array<std::uint64_t, 25>& lanes, std::size_t i, std::uint8_t byte) {
  lanes[i / 8] ^= static_cast<std::uint64_t>(byte) << (8 * (i % 8));
}

}  // namespace

void keccak_f1600(std::array<std::uint64_t, 25>& lanes) {
  // Lane (x, y) is lanes[x + 5y], held as axy through the 24 rounds.
  std::uint64_t a00 = lanes[0], a10 = lanes[1], a20 = lanes[2], a30 = lanes[3], a40 = lanes[4],
                a01 = lanes[5], a11 = lanes[6], a21 = lanes[7], a31 = lanes[8], a41 = lanes[9],
                a02 = lanes[10], a12 = lanes[11], a22 = lanes[12], a32 = lanes[13], a42 = lanes[14],
                a03 = lanes[15], a13 = lanes[16], a23 = lanes[17], a33 = lanes[18], a43 = lanes[19],
                a04 = lanes[20], a14 = lanes[21], a24 = lanes[22], a34 = lanes[23], a44 = lanes[24];
  for (std::uint64_t rc : kRoundConstants) {
    const std::uint64_t c0 = a00 ^ a01 ^ a02 ^ a03 ^ a04, c1 = a10 ^ a11 ^ a12 ^ a13 ^ a14,
                        c2 = a20 ^ a21 ^ a22 ^ a23 ^ a24, c3 = a30 ^ a31 ^ a32 ^ a33 ^ a34,
                        c4 = a40 ^ a41 ^ a42 ^ a43 ^ a44;
    const std::uint64_t d0 = c4 ^ std::rotl(c1, 1);
    const std::uint64_t d1 = c0 ^ std::rotl(c2, 1);
    const std::uint64_t d2 = c1 ^ std::rotl(c3, 1);
    const std::uint64_t d3 = c2 ^ std::rotl(c4, 1);
    const std::uint64_t d4 = c3 ^ std::rotl(c0, 1);
    const std::uint64_t b00 = (a00 ^ d0); const std::uint64_t b10 = std::rotl(a11 ^ d1, 44); const std::uint64_t b20 = std::rotl(a22 ^ d2, 43); const std::uint64_t b30 = std::rotl(a33 ^ d3, 21); const std::uint64_t b40 = std::rotl(a44 ^ d4, 14);
    const std::uint64_t b01 = std::rotl(a30 ^ d3, 28); const std::uint64_t b11 = std::rotl(a41 ^ d4, 20); const std::uint64_t b21 = std::rotl(a02 ^ d0, 3); const std::uint64_t b31 = std::rotl(a13 ^ d1, 45); const std::uint64_t b41 = std::rotl(a24 ^ d2, 61);
    const std::uint64_t b02 = std::rotl(a10 ^ d1, 1); const std::uint64_t b12 = std::rotl(a21 ^ d2, 6); const std::uint64_t b22 = std::rotl(a32 ^ d3, 25); const std::uint64_t b32 = std::rotl(a43 ^ d4, 8); const std::uint64_t b42 = std::rotl(a04 ^ d0, 18);
    const std::uint64_t b03 = std::rotl(a40 ^ d4, 27); const std::uint64_t b13 = std::rotl(a01 ^ d0, 36); const std::uint64_t b23 = std::rotl(a12 ^ d1, 10); const std::uint64_t b33 = std::rotl(a23 ^ d2, 15); const std::uint64_t b43 = std::rotl(a34 ^ d3, 56);
    const std::uint64_t b04 = std::rotl(a20 ^ d2, 62); const std::uint64_t b14 = std::rotl(a31 ^ d3, 55); const std::uint64_t b24 = std::rotl(a42 ^ d4, 39); const std::uint64_t b34 = std::rotl(a03 ^ d0, 41); const std::uint64_t b44 = std::rotl(a14 ^ d1, 2);
    a00 = b00 ^ (~b10 & b20);
    a10 = b10 ^ (~b20 & b30);
    a20 = b20 ^ (~b30 & b40);
    a30 = b30 ^ (~b40 & b00);
    a40 = b40 ^ (~b00 & b10);
    a01 = b01 ^ (~b11 & b21);
    a11 = b11 ^ (~b21 & b31);
    a21 = b21 ^ (~b31 & b41);
    a31 = b31 ^ (~b41 & b01);
    a41 = b41 ^ (~b01 & b11);
    a02 = b02 ^ (~b12 & b22);
    a12 = b12 ^ (~b22 & b32);
    a22 = b22 ^ (~b32 & b42);
    a32 = b32 ^ (~b42 & b02);
    a42 = b42 ^ (~b02 & b12);
    a03 = b03 ^ (~b13 & b23);
    a13 = b13 ^ (~b23 & b33);
    a23 = b23 ^ (~b33 & b43);
    a33 = b33 ^ (~b43 & b03);
    a43 = b43 ^ (~b03 & b13);
    a04 = b04 ^ (~b14 & b24);
    a14 = b14 ^ (~b24 & b34);
    a24 = b24 ^ (~b34 & b44);
    a34 = b34 ^ (~b44 & b04);
    a44 = b44 ^ (~b04 & b14);
    a00 ^= rc;
  }
  lanes[0] = a00; lanes[1] = a10; lanes[2] = a20; lanes[3] = a30; lanes[4] = a40;
  lanes[5] = a01; lanes[6] = a11; lanes[7] = a21; lanes[8] = a31; lanes[9] = a41;
  lanes[10] = a02; lanes[11] = a12; lanes[12] = a22; lanes[13] = a32; lanes[14] = a42;
  lanes[15] = a03; lanes[16] = a13; lanes[17] = a23; lanes[18] = a33; lanes[19] = a43;
  lanes[20] = a04; lanes[21] = a14; lanes[22] = a24; lanes[23] = a34; lanes[24] = a44;
}

KeccakSponge::KeccakSponge(std::size_t rate, std::uint8_t suffix) : rate_(rate), suffix_(suffix) {}

KeccakSponge::~KeccakSponge() { OPENSSL_cleanse(state_.data(), sizeof(state_)); }

void KeccakSponge::absorb(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (position_ % 8 == 0 && bytes.size() - at >= 8) {
      std::uint64_t lane = 0;
      for (int b = 7; b >= 0; --b) lane = (lane << 8) | bytes[at + b];
      state_[position_ / 8] ^= lane;
      position_ += 8;
      at += 8;
    } else {
      xor_byte(state_, position_++, bytes[at++]);
    }
    if (position_ == rate_) {
      keccak_f1600(state_);
      position_ = 0;
    }
  }
}

void KeccakSponge::pad_and_switch() {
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
