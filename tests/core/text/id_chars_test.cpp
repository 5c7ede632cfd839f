/*
 * Checks three byte tests that each report whether a text holds a byte outside their set.
 */
#include "core/text/id_chars.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorin {
namespace {

TEST(IdChars, ByteTests) {
  // A hyphen passes the id test but fails the key test, and an underscore passes both. Bytes above
  // ASCII fail all three.
  const struct {
    std::string text;
    bool non_alnum, non_id, non_key;
  } cases[] = {
      {"", false, false, false},
      {"abc123", false, false, false},
      {"ab-c", true, false, true},
      {"ab-c_1", true, false, true},
      {"a b", true, true, true},
      {"snake_key", true, false, false},
      {"Upper", false, false, true},
      {"\xC3\xA9", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(has_non_alnum(c.text), c.non_alnum);
    EXPECT_EQ(skip_id_chars(c.text), c.non_id);
    EXPECT_EQ(has_non_key_byte(c.text), c.non_key);
  }
}

}  // namespace
}  // namespace vorin
