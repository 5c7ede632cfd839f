#pragma once
// Checking an RSASSA-PKCS1-v1_5 signature with SHA-256 (what JSON web tokens
// call RS256) against a public key given as its modulus and exponent, both
// big-endian bytes (through OpenSSL).

#include <string_view>

namespace vorin {

inline constexpr int rsa_modulus_bits_min = 2048;
inline constexpr int rsa_modulus_bits_max = 8192;

// False for a wrong signature and for a key that is not usable, or whose
// modulus has fewer than 2048 or more than 8192 bits.
bool rs256_signature_valid(std::string_view modulus, std::string_view exponent, std::string_view message,
                           std::string_view signature);

}  // namespace vorin
