#include "platform/tls/ml_kem_ring.hpp"

namespace vorin::ml_kem_detail {

namespace {

constexpr std::uint32_t mod_pow(std::uint32_t base, std::uint32_t exponent) {
  std::uint32_t result = 1;
  for (std::uint32_t i = 0; i < exponent; ++i) result = result * base % kQ;
  return result;
}

constexpr std::uint32_t bit_reverse7(std::uint32_t i) {
  std::uint32_t r = 0;
  for (int b = 0; b < 7; ++b) r |= ((i >> b) & 1) << (6 - b);
  return r;
}

// 17 is a primitive 256th root of unity modulo q.
constexpr std::array<std::uint16_t, 128> kZetas = [] {
  std::array<std::uint16_t, 128> z{};
  for (std::uint32_t i = 0; i < 128; ++i) z[i] = static_cast<std::uint16_t>(mod_pow(17, bit_reverse7(i)));
  return z;
}();

constexpr std::array<std::uint16_t, 128> kGammas = [] {
  std::array<std::uint16_t, 128> g{};
  for (std::uint32_t i = 0; i < 128; ++i) g[i] = static_cast<std::uint16_t>(mod_pow(17, 2 * bit_reverse7(i) + 1));
  return g;
}();

// Division by the constant q compiles to a multiplication: no data-dependent timing.
inline std::uint16_t reduce(std::uint32_t x) { return static_cast<std::uint16_t>(x % kQ); }

// x mod q for x below 2q, by a subtraction and a mask (no branch).
inline std::uint16_t reduce_once(std::uint32_t x) {
  std::uint32_t y = x - kQ;
  return static_cast<std::uint16_t>(y + ((0u - (y >> 31)) & kQ));
}

}  // namespace

void ntt(Poly& f) {
  int k = 1;
  for (int len = 128; len >= 2; len /= 2) {
    for (int start = 0; start < kN; start += 2 * len) {
      std::uint32_t zeta = kZetas[k++];
      for (int j = start; j < start + len; ++j) {
        std::uint32_t t = zeta * f[j + len] % kQ;
        f[j + len] = reduce_once(f[j] + kQ - t);
        f[j] = reduce_once(f[j] + t);
      }
    }
  }
}

void inverse_ntt(Poly& f) {
  int k = 127;
  for (int len = 2; len <= 128; len *= 2) {
    for (int start = 0; start < kN; start += 2 * len) {
      std::uint32_t zeta = kZetas[k--];
      for (int j = start; j < start + len; ++j) {
        std::uint32_t t = f[j];
        f[j] = reduce_once(t + f[j + len]);
        f[j + len] = reduce(zeta * (f[j + len] + kQ - t));
      }
    }
  }
  for (auto& c : f) c = reduce(c * 3303u);  // 3303 = 128^-1 mod q
}

void multiply_ntt_add(Poly& acc, const Poly& f, const Poly& g) {
  for (int i = 0; i < 128; ++i) {
    std::uint32_t a0 = f[2 * i], a1 = f[2 * i + 1], b0 = g[2 * i], b1 = g[2 * i + 1];
    std::uint32_t c0 = a0 * b0 + (a1 * b1 % kQ) * kGammas[i];
    std::uint32_t c1 = a0 * b1 + a1 * b0;
    acc[2 * i] = reduce(acc[2 * i] + c0);
    acc[2 * i + 1] = reduce(acc[2 * i + 1] + c1);
  }
}

void poly_add(Poly& f, const Poly& g) {
  for (int i = 0; i < kN; ++i) f[i] = reduce_once(f[i] + g[i]);
}

void poly_sub(Poly& f, const Poly& g) {
  for (int i = 0; i < kN; ++i) f[i] = reduce_once(f[i] + kQ - g[i]);
}

}  // namespace vorin::ml_kem_detail
