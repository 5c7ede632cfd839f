#pragma once
// The ring of ML-KEM: polynomials of 256 coefficients modulo q = 3329, the number-theoretic
// transform and the product of transformed polynomials. Coefficients are always kept
// reduced, in [0, q). Every step costs the same whatever the coefficients are.

#include <array>
#include <cstdint>

namespace vorin::ml_kem_detail {

inline constexpr std::uint32_t kQ = 3329;
inline constexpr int kN = 256;

using Poly = std::array<std::uint16_t, kN>;

void ntt(Poly& f);
void inverse_ntt(Poly& f);
// The product of two transformed polynomials, added to `acc`.
void multiply_ntt_add(Poly& acc, const Poly& f, const Poly& g);
void poly_add(Poly& f, const Poly& g);
void poly_sub(Poly& f, const Poly& g);

}  // namespace vorin::ml_kem_detail
