#include "platform/encoding/base64.hpp"

#include <gtest/gtest.h>

#include "platform/crypto/sha256.hpp"

namespace vorin {
namespace {

TEST(Base64, BothAlphabetsOverTheStandardVectors) {
  struct Case {
    std::string_view bytes, standard, url;
  };
  const Case cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/", "-_-_"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base64_encode(c.bytes), c.standard);
    EXPECT_EQ(base64url_encode(c.bytes), c.url);
    EXPECT_EQ(base64url_decode(c.url), std::string(c.bytes));
  }
}

TEST(Base64, UrlFormRefusesOtherText) {
  for (std::string_view text : {"Zg==", "+/+/", "Zm9v!", "Z", "Zm9 v", "Zm9v\n"}) {
    EXPECT_EQ(base64url_decode(text), std::nullopt) << text;
  }
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(base64url_encode(sha256_digest("abc")), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
  // The PKCE example of RFC 7636, appendix B.
  EXPECT_EQ(base64url_encode(sha256_digest("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

}  // namespace
}  // namespace vorin
