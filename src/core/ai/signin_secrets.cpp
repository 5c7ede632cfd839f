/*
 * Makes the random values of a sign-in attempt and derives the PKCE challenge from the verifier.
 */
#include "core/ai/signin_secrets.hpp"

#include "platform/crypto/sha256.hpp"
#include "platform/encoding/base64.hpp"
#include "platform/random/random.hpp"

namespace vorin {

std::string random_base64url(std::size_t bytes) {
  std::string raw(bytes, '\0');
  random_fill(raw.data(), raw.size());
  return base64url_encode(raw);
}

std::string pkce_challenge(std::string_view verifier) { return base64url_encode(sha256_digest(verifier)); }

PkcePair make_pkce_pair() {
  PkcePair pair;
  pair.verifier = random_base64url(64);
  // Hashes the 86 base64url characters of the verifier, not the 64 raw bytes behind them.
  pair.challenge = pkce_challenge(pair.verifier);
  return pair;
}

}  // namespace vorin
