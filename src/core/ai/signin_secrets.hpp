#pragma once
// The values a browser sign-in makes for one attempt and never stores: the
// state and nonce (32 random bytes), the PKCE verifier (64 random bytes) and
// its S256 challenge, all written as base64url without padding.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorin {

struct PkcePair {
  std::string verifier;   // 86 characters
  std::string challenge;  // 43 characters
};

// base64url of `bytes` random bytes.
std::string random_base64url(std::size_t bytes);

// base64url of the SHA-256 digest of the verifier's text.
std::string pkce_challenge(std::string_view verifier);

PkcePair make_pkce_pair();

}  // namespace vorin
