// The snippet of a search hit: where the window starts and what it holds.

#include "core/search/search_snippet.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

// "x" padding with the word at the given character: 1,000 characters in all.
std::string text_with_word_at(std::size_t at, std::string_view word) {
  std::string text(at, 'x');
  text += ' ';
  text += word;
  text += ' ';
  text.resize(1000, 'y');
  return text;
}

TEST(SearchSnippet, WindowAroundTheFirstTermFound) {
  const std::string at500 = text_with_word_at(499, "bell");
  const std::string at950 = text_with_word_at(949, "bell");
  struct Case {
    const char* what;
    std::string text;
    std::string query;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a short text whole, white space collapsed", "  The\tbell\n\n rang. ", "bell", "The bell rang."},
      {"60 characters before the term", at500, "bell", at500.substr(440, 200)},
      {"never short of 200 before the end", at950, "bell", at950.substr(800, 200)},
      {"no term found: from the start", at500, "gong", at500.substr(0, 200)},
      {"terms in query order, first found wins", at500, "gong BELL yyy", at500.substr(440, 200)},
      {"found in lower case", text_with_word_at(499, "BeLL"), "bell", text_with_word_at(499, "BeLL").substr(440, 200)},
      {"counted in characters, not bytes", std::string(100, 'x') + " \xC3\xA9t\xC3\xA9 " + std::string(150, 'y'),
       "\xC3\xA9t\xC3\xA9", std::string(59, 'x') + " \xC3\xA9t\xC3\xA9 " + std::string(136, 'y')},
      // "İ" lower-cases to two characters: the window then starts at the beginning.
      {"lower-casing changes the length", "\xC4\xB0" + at500, "bell", ("\xC4\xB0" + at500).substr(0, 201)},
      {"empty text", "", "bell", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(search_snippet(c.text, c.query), c.expected);
  }
}

}  // namespace
}  // namespace vorin
