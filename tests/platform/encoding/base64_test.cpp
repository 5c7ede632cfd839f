// Base64: the quick size check agrees with the decoder on what it accepts and how many bytes
// come out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encoding/base64.hpp"

namespace vorin {
namespace {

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

}  // namespace
}  // namespace vorin
