#include "core/values/content_hash.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(ContentHash, IsLowerCaseHexOfTheHash) {
  const struct {
    std::string bytes;
    std::string hex;
  } cases[] = {
      {"", "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"},
      {"abc", "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(content_hash(c.bytes), c.hex);
    // Kept as its 32 bytes, it reads back the same.
    EXPECT_EQ(content_hash_text(content_digest(c.bytes)), c.hex);
  }
}

}  // namespace
}  // namespace vorin
