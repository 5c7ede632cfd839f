/*
 * Converts polynomials between coefficients and bytes, and draws them from SHAKE output. Encoding
 * and decoding pack d bits per coefficient, while compression rounds coefficients to d bits
 * beforehand and decompression scales them back afterwards. The samplers differ in what they read:
 * matrix entries come from a public seed by rejection, noise from a secret seed in a fixed number
 * of steps.
 */
#include "platform/tls/ml_kem_encoding.hpp"

#include <array>

#include <openssl/crypto.h>

#include "platform/tls/keccak.hpp"

namespace vorin::ml_kem_detail {

void byte_encode(std::span<std::uint8_t> out, const Poly& f, int d) {
  if (d == 12) {  // the keys' form: two coefficients in three bytes
    // For example, 0xABC and 0x123 become the bytes BC 3A 12.
    for (int i = 0; i < kN / 2; ++i) {
      std::uint32_t a = f[2 * i], b = f[2 * i + 1];
      out[3 * i] = static_cast<std::uint8_t>(a);
      out[3 * i + 1] = static_cast<std::uint8_t>((a >> 8) | (b << 4));
      out[3 * i + 2] = static_cast<std::uint8_t>(b >> 4);
    }
    return;
  }
  std::uint32_t buffer = 0;
  int bits = 0;
  std::size_t at = 0;
  std::uint32_t mask = (1u << d) - 1;
  for (std::uint16_t c : f) {
    buffer |= (c & mask) << bits;
    bits += d;
    // Fewer than 8 bits stay behind, so with d up to 10 the buffer holds at most 17. As 256 * d is
    // a multiple of 8, nothing is left at the end.
    while (bits >= 8) {
      out[at++] = static_cast<std::uint8_t>(buffer);
      buffer >>= 8;
      bits -= 8;
    }
  }
}

void byte_decode(Poly& f, std::span<const std::uint8_t> in, int d) {
  if (d == 12) {
    for (int i = 0; i < kN / 2; ++i) {
      std::uint32_t a = in[3 * i] | (static_cast<std::uint32_t>(in[3 * i + 1] & 0x0F) << 8);
      std::uint32_t b = (in[3 * i + 1] >> 4) | (static_cast<std::uint32_t>(in[3 * i + 2]) << 4);
      f[2 * i] = static_cast<std::uint16_t>(a % kQ);
      f[2 * i + 1] = static_cast<std::uint16_t>(b % kQ);
    }
    return;
  }
  std::uint32_t buffer = 0;
  int bits = 0;
  std::size_t at = 0;
  std::uint32_t mask = (1u << d) - 1;
  for (auto& c : f) {
    // For d = 10 the first coefficient takes two bytes and leaves 6 bits for the next.
    while (bits < d) {
      buffer |= static_cast<std::uint32_t>(in[at++]) << bits;
      bits += 8;
    }
    std::uint32_t value = buffer & mask;
    buffer >>= d;
    bits -= d;
    c = static_cast<std::uint16_t>(value);
  }
}

bool coefficients_below_q(std::span<const std::uint8_t> in) {
  std::uint32_t bad = 0;
  for (std::size_t i = 0; i + 3 <= in.size(); i += 3) {
    std::uint32_t a = in[i] | (static_cast<std::uint32_t>(in[i + 1] & 0x0F) << 8);
    std::uint32_t b = (in[i + 1] >> 4) | (static_cast<std::uint32_t>(in[i + 2]) << 4);
    // The unsigned subtraction wraps for a value of q or more and sets the top bit: 3329 gives
    // 0xFFFFFFFF. Failures are gathered without an early exit.
    bad |= ((kQ - 1 - a) | (kQ - 1 - b)) >> 31;
  }
  return bad == 0;
}

void compress(Poly& f, int d) {
  for (auto& c : f) {
    // round(2^d * c / q) mod 2^d; the division by the constant q is a multiplication.
    std::uint32_t scaled = ((static_cast<std::uint32_t>(c) << d) + kQ / 2) / kQ;
    // The mask wraps the top of the range to 0: with d = 10, c = 3328 scales to 1024, which
    // becomes 0.
    c = static_cast<std::uint16_t>(scaled & ((1u << d) - 1));
  }
}

void decompress(Poly& f, int d) {
  for (auto& c : f) c = static_cast<std::uint16_t>((static_cast<std::uint32_t>(c) * kQ + (1u << (d - 1))) >> d);
}

void sample_ntt(Poly& f, std::span<const std::uint8_t, 32> rho, std::uint8_t j, std::uint8_t i) {
  KeccakSponge xof = shake128();
  xof.absorb(rho);
  std::array<std::uint8_t, 2> indices = {j, i};
  xof.absorb(indices);
  std::array<std::uint8_t, 168> block;
  // Starting at the end forces the first squeeze. 168 is a multiple of 3, so no triple straddles
  // two blocks.
  std::size_t at = block.size();
  int count = 0;
  while (count < kN) {
    if (at == block.size()) {
      xof.squeeze(block);
      at = 0;
    }
    std::uint32_t d1 = block[at] | (static_cast<std::uint32_t>(block[at + 1] & 0x0F) << 8);
    std::uint32_t d2 = (block[at + 1] >> 4) | (static_cast<std::uint32_t>(block[at + 2]) << 4);
    at += 3;
    if (d1 < kQ) f[count++] = static_cast<std::uint16_t>(d1);
    // The second check on `count` is needed because d1 may just have filled the last place.
    if (d2 < kQ && count < kN) f[count++] = static_cast<std::uint16_t>(d2);
  }
}

void sample_cbd2(Poly& f, std::span<const std::uint8_t, 32> sigma, std::uint8_t n) {
  KeccakSponge prf = shake256();
  prf.absorb(sigma);
  prf.absorb(std::span<const std::uint8_t>(&n, 1));
  std::array<std::uint8_t, 128> bytes;
  prf.squeeze(bytes);
  for (int i = 0; i < 128; ++i) {
    for (int half = 0; half < 2; ++half) {
      std::uint32_t bits = (bytes[i] >> (4 * half)) & 0x0F;
      std::uint32_t x = (bits & 1) + ((bits >> 1) & 1);
      std::uint32_t y = ((bits >> 2) & 1) + ((bits >> 3) & 1);
      // Adding q keeps the difference from wrapping: bits 1100 give x = 0, y = 2 and the
      // coefficient 3327, which is -2 modulo q.
      f[2 * i + half] = static_cast<std::uint16_t>((x + kQ - y) % kQ);
    }
  }
  OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace vorin::ml_kem_detail
