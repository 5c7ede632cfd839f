/*
 * Checks the small decisions behind the account sign-in by calling each function directly on
 * literal input. They pick an error code out of a refusal, look for a scope, put a keystore error
 * into one word, match a signing key and take an ID token apart. None of the tests needs a server
 * or keeps state between calls.
 */
#include "core/ai/chatgpt_account_words.hpp"

#include <gtest/gtest.h>

#include "core/ai/id_token_check.hpp"

namespace vorin {
namespace {

TEST(ChatgptAccountWords, RefusalCodesScopesAndStoreWords) {
  struct Code {
    std::string_view body;
    std::optional<std::string> code;
  };
  const Code codes[] = {
      {"not json", std::nullopt},
      {R"({"error":"invalid_grant","error_description":"x"})", "invalid_grant"},
      {R"({"error":{"code":"token_expired","message":"m"}})", "token_expired"},
      {R"({"error":{"message":"no code here"},"code":"outer_code"})", "outer_code"},
      {R"({"code":"bare"})", "bare"},
      {R"({"error":null})", std::nullopt},
      {R"([1,2])", std::nullopt},
  };
  // The code may be the "error" string itself, a code inside the "error" object, or an outer
  // "code" when that object has none.
  for (const Code& c : codes) EXPECT_EQ(oauth_error_code(c.body), c.code) << c.body;

  EXPECT_TRUE(scope_grants("openid chatgpt.tokens.use.direct", plan_scope));
  EXPECT_TRUE(scope_grants("openid+chatgpt.tokens.use.direct+email", plan_scope));
  // Scopes are compared as whole words, split at spaces or plus signs, so a longer word with the
  // same beginning grants nothing.
  EXPECT_FALSE(scope_grants("openid chatgpt.tokens.use.directly", plan_scope));
  EXPECT_FALSE(scope_grants("openid", plan_scope));
  EXPECT_FALSE(scope_grants("", plan_scope));

  EXPECT_EQ(keystore_failure(AppError::invalid("x")), ai_error(AiFailure::unavailable, "invalid"));
  EXPECT_EQ(keystore_failure(AppError::busy("x")), ai_error(AiFailure::unavailable, "busy"));
  EXPECT_EQ(keystore_failure(AppError::io("x", OsError::custom("y"))), ai_error(AiFailure::unavailable, "io"));
  // A kind without a word of its own falls back to "error".
  EXPECT_EQ(keystore_failure(AppError::not_found("x")), ai_error(AiFailure::unavailable, "error"));
}

TEST(JwksKeyMatches, TypeAndKeyId) {
  const nlohmann::json rsa_k1{{"kty", "RSA"}, {"kid", "k1"}};
  const nlohmann::json rsa_bare{{"kty", "RSA"}};
  EXPECT_TRUE(jwks_key_matches("k1", rsa_k1));
  EXPECT_FALSE(jwks_key_matches("k2", rsa_k1));
  // With no key id asked for, any RSA key will do; with one, the key must carry the same id as a
  // string.
  EXPECT_TRUE(jwks_key_matches(std::nullopt, rsa_k1));
  EXPECT_TRUE(jwks_key_matches(std::nullopt, rsa_bare));
  EXPECT_FALSE(jwks_key_matches("k1", rsa_bare));
  EXPECT_FALSE(jwks_key_matches(std::nullopt, nlohmann::json{{"kty", "EC"}}));
  EXPECT_FALSE(jwks_key_matches("k1", nlohmann::json{{"kty", "RSA"}, {"kid", 1}}));
  EXPECT_FALSE(jwks_key_matches(std::nullopt, nlohmann::json("RSA")));
}

TEST(IdTokenDecode, ShapeAndParts) {
  struct Case {
    std::string_view token;
    const char* word;
  };
  // "e30" is "{}", "W10" is "[]".
  const Case cases[] = {
      {"", "shape"},
      {"a.b", "shape"},
      {"a.b.c.d", "shape"},
      {"!!.e30.AA", "header"},
      {"W10.e30.AA", "header"},
      {"e30.W10.AA", "claims"},
      {"e30.e30.A", "signature"},
      {"e30.e30.AA", "alg"},
  };
  // The cases follow the token from left to right: number of parts, header, claims, signature. "A"
  // holds only six bits and cannot make a byte, and the last token decodes fully but its empty
  // header names no algorithm.
  for (const Case& c : cases) {
    EXPECT_EQ(decode_id_token(c.token).error(), ai_error(AiFailure::bad_response, std::string("id token: ") + c.word))
        << c.token;
  }
}

}  // namespace
}  // namespace vorin
