#pragma once
// The byte forms of ML-KEM polynomials: packing of d-bit coefficients (least significant bit
// first), compression to d bits and back, and the sampling of polynomials from SHAKE output.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/tls/ml_kem_ring.hpp"

namespace vorin::ml_kem_detail {

// 32 * d bytes. `byte_encode` packs the low d bits of each coefficient.
void byte_encode(std::span<std::uint8_t> out, const Poly& f, int d);
// For d = 12 the values are reduced modulo q.
void byte_decode(Poly& f, std::span<const std::uint8_t> in, int d);
// True when every 12-bit value of the 384 bytes is below q (the encapsulation key's check).
bool coefficients_below_q(std::span<const std::uint8_t> in);

void compress(Poly& f, int d);
void decompress(Poly& f, int d);

// The transformed polynomial drawn by SHAKE128 from the 32-byte seed and two indices.
void sample_ntt(Poly& f, std::span<const std::uint8_t, 32> rho, std::uint8_t j, std::uint8_t i);
// The centred binomial polynomial for eta = 2 drawn by SHAKE256 from the 32-byte seed and
// one index.
void sample_cbd2(Poly& f, std::span<const std::uint8_t, 32> sigma, std::uint8_t n);

}  // namespace vorin::ml_kem_detail
