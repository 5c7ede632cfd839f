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

// Rotation of each lane (index x + 5y) in the rho step.
constexpr std::array<int, 25> kRotations = {0,  1,  62, 28, 27, 36, 44, 6,  55, 20, 3,  10, 43,
                                            25, 39, 41, 45, 15, 21, 8,  18, 2,  61, 56, 14};

std::uint8_t lane_byte(const std::array<std::uint64_t, 25>& lanes, std::size_t i) {
  return static_cast<std::uint8_t>(lanes[i / 8] >> (8 * (i % 8)));
}

void xor_byte(std::array<std::uint64_t, 25>& lanes, std::size_t i, std::uint8_t byte) {
  lanes[i / 8] ^= static_cast<std::uint64_t>(byte) << (8 * (i % 8));
}

}  // namespace

void keccak_f1600(std::array<std::uint64_t, 25>& a) {
  for (std::uint64_t rc : kRoundConstants) {
    std::uint64_t c[5];
    for (int x = 0; x < 5; ++x) c[x] = a[x] ^ a[x + 5] ^ a[x + 10] ^ a[x + 15] ^ a[x + 20];
    for (int x = 0; x < 5; ++x) {
      std::uint64_t d = c[(x + 4) % 5] ^ std::rotl(c[(x + 1) % 5], 1);
      for (int y = 0; y < 25; y += 5) a[y + x] ^= d;
    }
    // rho and pi: lane (x, y) moves to (y, 2x + 3y).
    std::array<std::uint64_t, 25> b;
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        b[y + 5 * ((2 * x + 3 * y) % 5)] = std::rotl(a[x + 5 * y], kRotations[x + 5 * y]);
    for (int y = 0; y < 25; y += 5)
      for (int x = 0; x < 5; ++x) a[y + x] = b[y + x] ^ (~b[y + (x + 1) % 5] & b[y + (x + 2) % 5]);
    a[0] ^= rc;
  }
}

KeccakSponge::KeccakSponge(std::size_t rate, std::uint8_t suffix) : rate_(rate), suffix_(suffix) {}

KeccakSponge::~KeccakSponge() { OPENSSL_cleanse(state_.data(), sizeof(state_)); }

void KeccakSponge::absorb(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    xor_byte(state_, position_++, byte);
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
  for (std::uint8_t& byte : out) {
    if (position_ == rate_) {
      keccak_f1600(state_);
      position_ = 0;
    }
    byte = lane_byte(state_, position_++);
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
