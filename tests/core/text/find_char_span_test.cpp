/*
 * Checks that find_char_span gives the start and end byte offsets, end excluded, of the first
 * accepted character at or after `from`.
 */
#include <gtest/gtest.h>

#include "core/text/find_char_span.hpp"
#include "platform/unicode/char_properties.hpp"

namespace vorin {
namespace {

TEST(FindCharSpan, FirstAcceptedCharacter) {
  using Span = std::optional<std::pair<std::size_t, std::size_t>>;
  struct Case { std::string text; std::size_t from; Span span; };
  // U+3000 takes three bytes, hence 3 to 6; `ë` takes two, so the no-break space starts at 4.
  for (const Case& c : std::vector<Case>{
           {"Ann Lee", 0, std::pair<std::size_t, std::size_t>{3, 4}},
           {"Ann Lee", 4, std::nullopt},
           {"Ann\u3000Lee", 0, std::pair<std::size_t, std::size_t>{3, 6}},
           {"Zoë\u00A0x", 0, std::pair<std::size_t, std::size_t>{4, 6}},
           {"", 0, std::nullopt},
           {"ab", 5, std::nullopt},
       })
    EXPECT_EQ(find_char_span(c.text, is_white_space, c.from), c.span) << c.text << " from " << c.from;
}

}  // namespace
}  // namespace vorin
