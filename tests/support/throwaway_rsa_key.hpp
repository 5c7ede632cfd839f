#pragma once
// A throwaway RSA key for tests that check RS256 signatures: its public
// modulus and exponent (big-endian bytes) and signing with SHA-256 and
// PKCS #1 v1.5 padding.

#include <string>
#include <string_view>

namespace vorin::test {

struct ThrowawayRsaKey {
  std::string modulus;
  std::string exponent;
  std::string private_pem;  // what `sign` uses
  std::string sign(std::string_view message) const;
};

ThrowawayRsaKey make_throwaway_rsa_key(unsigned bits = 2048);

}  // namespace vorin::test
