// Base64 in both alphabets, and the quick size check agreeing with the decoder on what it
// accepts and how many bytes come out.

#include "platform/encoding/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Base64, TheSizeCheckAgreesWithTheDecoder) {
  const std::vector<std::string> texts = {
      "", "AAAA", "AA==", "AAA=", "YWJj", "YWI=", "YQ==", "YQ=", "YQ", "Y===", "====", "YQ==YQ==", "Y Q==",
      "YW-j", "YW_j", "YW\nj", "+/+/", base64_encode(std::string(3000, '\xff')), base64_encode("ab") + "\n",
  };
  for (const std::string& text : texts) {
    const auto decoded = base64_decode(text);
    const auto size = base64_decoded_size(text);
    ASSERT_EQ(decoded.has_value(), size.has_value()) << text;
    if (decoded) EXPECT_EQ(decoded->size(), *size) << text;
  }
}

// Long texts are checked sixteen letters at a time and their end letter by letter: every byte
// value at places in both parts, and at the edges between them, is judged by the alphabet alone.
// The decoder agrees: a byte past ASCII is refused, not read as some letter.
TEST(Base64, EveryByteIsJudgedAloneWhereverItStands) {
  const std::string good = base64_encode(std::string(33, '\x5a'));  // 44 letters, no padding
  ASSERT_EQ(good.size(), 44u);
  EXPECT_TRUE(is_base64_alphabet(good));
  const auto in_alphabet = [](int byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '+' || byte == '/';
  };
  for (const std::size_t at : {0u, 7u, 15u, 16u, 17u, 31u, 32u, 33u, 43u}) {
    for (int byte = 0; byte < 256; ++byte) {
      if (byte == '=') continue;  // padding, judged by where it stands
      std::string text = good;
      text[at] = static_cast<char>(byte);
      EXPECT_EQ(is_base64_alphabet(text), in_alphabet(byte)) << "byte " << byte << " at " << at;
      EXPECT_EQ(base64_decoded_size(text).has_value(), in_alphabet(byte)) << "byte " << byte << " at " << at;
      EXPECT_EQ(base64_decode(text).has_value(), in_alphabet(byte)) << "byte " << byte << " at " << at;
    }
  }
}

}  // namespace
}  // namespace vorin
