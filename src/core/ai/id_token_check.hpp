#pragma once
// Checking the OpenID Connect ID token of an account sign-in: three base64url
// parts, an RS256 signature by a key of the sign-in service's key set, and
// the claims that bind it to this sign-in (issuer, audience, expiry, nonce).
// Every failure is `bad_response` "id token: " and the word of the check.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ai/ai_error.hpp"

namespace vorin {

struct IdToken {
  nlohmann::json header;  // an object
  nlohmann::json claims;  // an object
  std::string signature;  // the decoded bytes
  std::string signed_text;  // the first two parts and the "." between them
};

struct IdTokenExpectations {
  std::string issuer;
  std::string client_id;
  std::string nonce;
  std::uint64_t now_unix = 0;  // seconds
};

// The token's parts: "shape", "header", "claims", "signature", "alg".
AiResult<IdToken> decode_id_token(std::string_view token);

// Whether a key of the set is the one to check with: "kty" "RSA" and, when a
// key id is expected, that "kid" (a key without "kid" only when none is).
bool jwks_key_matches(const std::optional<std::string>& key_id, const nlohmann::json& key);

// The signature against the key set, then the claims: "no key", "key",
// "signature", "iss", "aud", "expired", "nonce".
AiResult<void> check_id_token(const IdToken& token, const nlohmann::json& key_set,
                              const IdTokenExpectations& expected);

}  // namespace vorin
