/*
 * Splits an ID token into its decoded parts and then checks it against a key set and the values
 * expected for this sign-in. Decoding proves nothing about who issued the token, so its result
 * must go through the check before its claims are used. The check picks a key, verifies the
 * signature over the received text and only then reads the claims; the first failing step decides
 * the error word.
 */
#include "core/ai/id_token_check.hpp"

#include <algorithm>

#include "platform/crypto/rsa_signature.hpp"
#include "platform/encoding/base64.hpp"

namespace vorin {
namespace {

AiError token_fault(std::string_view word) { return ai_error(AiFailure::bad_response, "id token: " + std::string(word)); }

std::optional<nlohmann::json> json_object_part(std::string_view part) {
  const std::optional<std::string> bytes = base64url_decode(part);
  if (!bytes) return std::nullopt;
  // With exceptions off, a parse error gives a discarded value instead of throwing.
  nlohmann::json value = nlohmann::json::parse(*bytes, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

std::optional<std::string> text_member(const nlohmann::json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// The audience may be a single string or an array, where one equal entry is enough; a missing
// value or one of another type fails.
bool audience_holds(const nlohmann::json& claims, const std::string& client_id) {
  const auto aud = claims.find("aud");
  if (aud == claims.end()) return false;
  if (aud->is_string()) return *aud == client_id;
  if (!aud->is_array()) return false;
  return std::any_of(aud->begin(), aud->end(), [&](const nlohmann::json& one) { return one == client_id; });
}

}  // namespace

AiResult<IdToken> decode_id_token(std::string_view token) {
  const std::size_t first = token.find('.');
  const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
  // Exactly two dots are required; one dot or three end as "shape".
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return token_fault("shape");
  }
  IdToken decoded;
  std::optional<nlohmann::json> header = json_object_part(token.substr(0, first));
  if (!header) return token_fault("header");
  std::optional<nlohmann::json> claims = json_object_part(token.substr(first + 1, second - first - 1));
  if (!claims) return token_fault("claims");
  std::optional<std::string> signature = base64url_decode(token.substr(second + 1));
  if (!signature) return token_fault("signature");
  // A missing or non-text "alg" gives an empty optional, which also compares unequal; "iss" and
  // "nonce" are refused the same way later.
  if (text_member(*header, "alg") != "RS256") return token_fault("alg");
  decoded.header = std::move(*header);
  decoded.claims = std::move(*claims);
  decoded.signature = std::move(*signature);
  // Kept as the encoded text, because the signature covers these exact bytes and not the parsed
  // JSON.
  decoded.signed_text = std::string(token.substr(0, second));
  return decoded;
}

bool jwks_key_matches(const std::optional<std::string>& key_id, const nlohmann::json& key) {
  if (!key.is_object() || text_member(key, "kty") != "RSA") return false;
  return !key_id || text_member(key, "kid") == key_id;
}

AiResult<void> check_id_token(const IdToken& token, const nlohmann::json& key_set,
                              const IdTokenExpectations& expected) {
  const std::optional<std::string> key_id = text_member(token.header, "kid");
  const nlohmann::json* key = nullptr;
  if (key_set.is_object() && key_set.contains("keys") && key_set["keys"].is_array()) {
    for (const nlohmann::json& candidate : key_set["keys"]) {
      // Without a "kid" in the header the first RSA key is taken; whichever key matches first is
      // the only one tried.
      if (jwks_key_matches(key_id, candidate)) {
        key = &candidate;
        break;
      }
    }
  }
  if (key == nullptr) return token_fault("no key");
  const std::optional<std::string> n_text = text_member(*key, "n");
  const std::optional<std::string> e_text = text_member(*key, "e");
  const std::optional<std::string> modulus = n_text ? base64url_decode(*n_text) : std::nullopt;
  const std::optional<std::string> exponent = e_text ? base64url_decode(*e_text) : std::nullopt;
  if (!modulus || !exponent) return token_fault("key");
  if (!rs256_signature_valid(*modulus, *exponent, token.signed_text, token.signature)) return token_fault("signature");

  const nlohmann::json& claims = token.claims;
  if (text_member(claims, "iss") != expected.issuer) return token_fault("iss");
  if (!audience_holds(claims, expected.client_id)) return token_fault("aud");
  const auto exp = claims.find("exp");
  // Expiry has no grace period: with now at 1000, an "exp" of 1000 fails and 1001 passes.
  // Negative, fractional or missing values are refused as well.
  if (exp == claims.end() || !exp->is_number_unsigned() || exp->get<std::uint64_t>() <= expected.now_unix) {
    return token_fault("expired");
  }
  if (text_member(claims, "nonce") != expected.nonce) return token_fault("nonce");
  return {};
}

}  // namespace vorin
