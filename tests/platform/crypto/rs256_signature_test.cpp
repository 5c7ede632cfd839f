/*
 * Checks rs256_signature_valid against RSA keys made during the test: a signature passes only with
 * its own key and unchanged message, and a modulus outside the allowed sizes is refused even when
 * the signature itself is genuine.
 */
#include "platform/crypto/rsa_signature.hpp"

#include <gtest/gtest.h>

#include "support/throwaway_rsa_key.hpp"

namespace vorin {
namespace {

TEST(Rs256Signature, AcceptsOnlyTheKeysOwnSignatureOfTheSameBytes) {
  const test::ThrowawayRsaKey key = test::make_throwaway_rsa_key(2048);
  const std::string message = "header.claims";
  const std::string signature = key.sign(message);
  EXPECT_TRUE(rs256_signature_valid(key.modulus, key.exponent, message, signature));

  // Flipping the lowest bit of one byte leaves the length as it was, so a check of the length
  // alone would not catch this.
  std::string flipped = signature;
  flipped[10] = static_cast<char>(flipped[10] ^ 1);
  EXPECT_FALSE(rs256_signature_valid(key.modulus, key.exponent, message, flipped));
  EXPECT_FALSE(rs256_signature_valid(key.modulus, key.exponent, "header.claimz", signature));
  EXPECT_FALSE(rs256_signature_valid(key.modulus, key.exponent, message, ""));
  EXPECT_FALSE(rs256_signature_valid(key.modulus, key.exponent, message, signature.substr(1)));
  // The second key has the same size as the first, so only its different numbers can cause the
  // refusal.
  const test::ThrowawayRsaKey other = test::make_throwaway_rsa_key(2048);
  EXPECT_FALSE(rs256_signature_valid(other.modulus, other.exponent, message, signature));
  EXPECT_FALSE(rs256_signature_valid("", key.exponent, message, signature));
  EXPECT_FALSE(rs256_signature_valid(key.modulus, "", message, signature));
}

TEST(Rs256Signature, ModulusBetween2048And8192Bits) {
  const test::ThrowawayRsaKey small = test::make_throwaway_rsa_key(1024);
  EXPECT_FALSE(rs256_signature_valid(small.modulus, small.exponent, "m", small.sign("m")));
  const test::ThrowawayRsaKey large = test::make_throwaway_rsa_key(3072);
  EXPECT_TRUE(rs256_signature_valid(large.modulus, large.exponent, "m", large.sign("m")));
  // A leading zero byte does not make a modulus longer.
  EXPECT_TRUE(rs256_signature_valid(std::string(1, '\0') + large.modulus, large.exponent, "m", large.sign("m")));
  // 8192 / 8 + 1 is 1025 bytes, and since the first byte is 0x01 rather than zero, the number is
  // 8193 bits long, one over the limit.
  const std::string too_long(8192 / 8 + 1, '\x01');
  EXPECT_FALSE(rs256_signature_valid(too_long, large.exponent, "m", large.sign("m")));
}

}  // namespace
}  // namespace vorin
