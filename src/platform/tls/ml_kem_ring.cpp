#include "platform/tls/ml_kem_ring.hpp"

#include "platform/tls/cpu_clones.hpp"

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

// The transforms work on signed 16-bit values with Montgomery multiplication (the factor
// R = 2^16), which the compiler turns into vector instructions; they take and give values in
// [0, q) like everything else.
constexpr std::int32_t kQInverse = -3327;  // q^-1 mod 2^16, as a signed value

constexpr std::int16_t to_montgomery(std::uint32_t x) {
  return static_cast<std::int16_t>((static_cast<std::uint64_t>(x) << 16) % kQ);
}

constexpr std::array<std::int16_t, 128> kZetasMontgomery = [] {
  std::array<std::int16_t, 128> z{};
  for (int i = 0; i < 128; ++i) z[i] = to_montgomery(kZetas[i]);
  return z;
}();

constexpr std::int16_t kInverse128Montgomery = to_montgomery(3303);  // 3303 = 128^-1 mod q

inline std::int16_t high_half(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>((static_cast<std::int32_t>(a) * b) >> 16);
}

// a * b * R^-1 mod q, in (-q, q): the high half of a * b less the high half of t * q, where
// t * q has the same low half as a * b. Each step is one 16-bit vector instruction.
inline std::int16_t montgomery_multiply(std::int16_t a, std::int16_t b) {
  // Low halves in unsigned arithmetic, which wraps.
  std::uint32_t low = static_cast<std::uint32_t>(static_cast<std::uint16_t>(a)) * static_cast<std::uint16_t>(b);
  std::int16_t t = static_cast<std::int16_t>(static_cast<std::uint16_t>(low * static_cast<std::uint32_t>(kQInverse)));
  return static_cast<std::int16_t>(high_half(a, b) - high_half(t, static_cast<std::int16_t>(kQ)));
}

// The representative of a in [-(q-1)/2, (q-1)/2].
inline std::int16_t barrett_reduce(std::int16_t a) {
  constexpr std::int32_t v = ((1 << 26) + kQ / 2) / kQ;
  std::int16_t t = static_cast<std::int16_t>((v * a + (1 << 25)) >> 26);
  return static_cast<std::int16_t>(a - t * static_cast<std::int16_t>(kQ));
}

// A value in (-q, q) as its representative in [0, q).
inline std::uint16_t to_unsigned(std::int16_t a) {
  return static_cast<std::uint16_t>(a + (static_cast<std::int16_t>(a >> 15) & static_cast<std::int16_t>(kQ)));
}

// x mod q for x below 2q, by a subtraction and a mask (no branch).
inline std::uint16_t reduce_once(std::uint32_t x) {
  std::uint32_t y = x - kQ;
  return static_cast<std::uint16_t>(y + ((0u - (y >> 31)) & kQ));
}

}  // namespace

VORIN_CPU_CLONES void ntt(Poly& f) {
  std::array<std::int16_t, kN> r;
  for (int i = 0; i < kN; ++i) r[i] = static_cast<std::int16_t>(f[i]);
  // No reduction between layers: each adds at most q, and 8q stays within 16 bits.
  int k = 1;
  for (int len = 128; len >= 2; len /= 2) {
    for (int start = 0; start < kN; start += 2 * len) {
      std::int16_t zeta = kZetasMontgomery[k++];
      for (int j = start; j < start + len; ++j) {
        std::int16_t t = montgomery_multiply(zeta, r[j + len]);
        r[j + len] = static_cast<std::int16_t>(r[j] - t);
        r[j] = static_cast<std::int16_t>(r[j] + t);
      }
    }
  }
  for (int i = 0; i < kN; ++i) f[i] = to_unsigned(barrett_reduce(r[i]));
}

VORIN_CPU_CLONES void inverse_ntt(Poly& f) {
  std::array<std::int16_t, kN> r;
  for (int i = 0; i < kN; ++i) r[i] = static_cast<std::int16_t>(f[i]);
  int k = 127;
  for (int len = 2; len <= 128; len *= 2) {
    for (int start = 0; start < kN; start += 2 * len) {
      std::int16_t zeta = kZetasMontgomery[k--];
      for (int j = start; j < start + len; ++j) {
        std::int16_t t = r[j];
        r[j] = barrett_reduce(static_cast<std::int16_t>(t + r[j + len]));
        r[j + len] = montgomery_multiply(zeta, static_cast<std::int16_t>(r[j + len] - t));
      }
    }
  }
  for (int i = 0; i < kN; ++i) f[i] = to_unsigned(montgomery_multiply(r[i], kInverse128Montgomery));
}

VORIN_CPU_CLONES void multiply_ntt_add(Poly& acc, const Poly& f, const Poly& g) {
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
