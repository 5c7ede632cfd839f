/*
 * Compares the lenient and the strict answer of is_plain_path_component for each name. Empty, dot,
 * dot-dot and slash names fail both; the strict form also refuses colons, backslashes, a trailing
 * dot or space, and device names such as CON in either case or with an extension.
 */
#include "core/files/path_component.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(PathComponent, LenientAndStrictForms) {
  const struct {
    std::string text;
    bool lenient, strict;
  } cases[] = {
      {"chapter.md", true, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"a/b", false, false},
      {"a:b", true, false},
      {"a\\b", true, false},
      {"name.", true, false},
      {"name ", true, false},
      {"CON", true, false},
      {"con.txt", true, false},
      {"Aux .md", true, false},
      {"lpt9", true, false},
      {"lpt0", true, true},
      {"console", true, true},
      {"...x", true, true},
      {".hidden", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_plain_path_component(c.text, false), c.lenient);
    EXPECT_EQ(is_plain_path_component(c.text, true), c.strict);
  }
}

}  // namespace
}  // namespace vorin
