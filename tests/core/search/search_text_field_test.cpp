// One field searched: UTF-16 offsets, lines and context, whole words, case,
// empty matches, the "$" expansion of replacements and a pattern too costly
// to match.

#include "core/search/search_text_field.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "core/search/search_matcher.hpp"

namespace vorin {
namespace {

// Fields and scope keep their defaults, since these tests hand the text and its field straight to
// the search.
SearchQuery query_of(std::string text, bool regex = false, bool case_sensitive = false, bool whole_word = false) {
  SearchQuery query;
  query.text = std::move(text);
  query.regex = regex;
  query.case_ = case_sensitive;
  query.whole_word = whole_word;
  return query;
}

// The query must compile and have a text that is not empty, because the matcher inside the result
// is dereferenced. The last argument of the search is the limit on hits, and nullopt leaves it
// off.
std::vector<SearchHit> hits_of(const SearchQuery& query, std::string_view text,
                               std::optional<std::string> replacement = std::nullopt) {
  auto matcher = build_search_matcher(query);
  EXPECT_TRUE(matcher.ok() && matcher.value().has_value());
  auto hits = search_text_field(*matcher.value(), text, TextScope::Body, replacement, std::nullopt);
  EXPECT_TRUE(hits.ok()) << hits.error().display();
  return hits.ok() ? hits.value() : std::vector<SearchHit>{};
}

std::vector<std::string> texts_of(const std::vector<SearchHit>& hits) {
  std::vector<std::string> out;
  for (const SearchHit& hit : hits) out.push_back(hit.text);
  return out;
}

TEST(SearchTextField, OffsetsCountUtf16UnitsAndLinesCountFromOne) {
  struct Case {
    const char* text;
    const char* sought;
    std::uint32_t start, end, line;
  };
  // Numbers are start, end and line. In the first case "ab" takes two units and the emoji two
  // more, so "cd" starts at 4. In the third, 4 + 4 units of whole lines and 6 of "three " give 14.
  // With CRLF the two lines take 5 units each, giving 10, yet each pair counts as one line break.
  // The first literal is split because "cd" would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"ab\xF0\x9F\x98\x80" "cd", "cd", 4, 6, 1},          // an emoji above U+FFFF counts two
      {"\xC3\xA9\xF0\x9F\x98\x80x", "x", 3, 4, 1},         // é counts one
      {"one\ntwo\nthree cd", "cd", 14, 16, 3},
      {"one\r\ntwo\r\ncd", "cd", 10, 12, 3},
  };
  for (const Case& c : cases) {
    const auto hits = hits_of(query_of(c.sought), c.text);
    ASSERT_EQ(hits.size(), 1u) << c.text;
    EXPECT_EQ(hits[0].start, c.start) << c.text;
    EXPECT_EQ(hits[0].end, c.end) << c.text;
    EXPECT_EQ(hits[0].line, c.line) << c.text;
  }
}

TEST(SearchTextField, ContextIsFortyCharactersOfTheSameLine) {
  const std::string long_before(100, 'a');
  // Forty characters before the hit are 38 of the letter a, the é and a space; counting bytes
  // would give one letter less, as é takes two. After the hit come a space and 39 of the 50 z.
  const std::string text = "first line\n" + long_before + "é cat " + std::string(50, 'z') + "\r\nnext";
  const auto hits = hits_of(query_of("cat"), text);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].before, std::string(38, 'a') + "é ");
  EXPECT_EQ(hits[0].after, " " + std::string(39, 'z'));
  EXPECT_EQ(hits[0].replacement, std::nullopt);

  // The context stops at the line's edges: nothing of the line above enters before, and the
  // carriage return of a CRLF is left out of after.
  const auto at_line_start = hits_of(query_of("next"), text);
  ASSERT_EQ(at_line_start.size(), 1u);
  EXPECT_EQ(at_line_start[0].before, "");
  const auto before_crlf = hits_of(query_of("z"), "xz\r\ny");
  EXPECT_EQ(before_crlf[0].after, "");
}

TEST(SearchTextField, WholeWordCaseAndPlainText) {
  struct Case {
    const char* name;
    SearchQuery query;
    const char* text;
    std::vector<std::string> found;
  };
  // An underscore ends a word here although \w would count it as part of one, so "cat_food" gives
  // a hit while "cats" and "scat" do not. The plain text holding \E matters because that sign ends
  // a \Q quotation in a pattern. The pattern x* also matches the empty string between letters, and
  // those matches give no hit. For end$ even the place before a final newline does not count as
  // the end.
  const Case cases[] = {
      {"whole word: a full stop and an underscore end a word", query_of("cat", false, false, true),
       "the cat. cat_food cats scat", {"cat", "cat"}},
      {"whole word: a letter with an accent blocks", query_of("cat", false, false, true), "écat caté cat", {"cat"}},
      {"whole word: digits are word characters", query_of("cat", false, false, true), "cat9 9cat", {}},
      {"no case: every case", query_of("cat"), "Cat CAT cat", {"Cat", "CAT", "cat"}},
      {"case: only the same", query_of("cat", false, true), "Cat CAT cat", {"cat"}},
      {"plain text is literal", query_of("a.b"), "axb a.b", {"a.b"}},
      {"plain text with pattern signs", query_of("(x)+$\\E"), "(x)+$\\E", {"(x)+$\\E"}},
      {"empty matches are skipped", query_of("x*", true), "axxb x", {"xx", "x"}},
      {"$ is the end of the field only", query_of("end$", true), "end\nend\n", {}},
      {"^ is the start of the field only", query_of("^b", true), "a\nb", {}},
      {"unicode classes", query_of("\\w+", true), "été", {"été"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(texts_of(hits_of(c.query, c.text)), c.found) << c.name;
  }
}

TEST(SearchTextField, ReplacementExpansion) {
  struct Case {
    const char* pattern;
    bool regex;
    const char* replacement;
    const char* text;
    const char* expanded;
  };
  // An unbraced name runs on through letters and digits, so "$1ed" asks for a group called "1ed"
  // and gives nothing, while "${1}ed" gives "walked". In "$stem-" the dash ends the name. A group
  // that does not exist, took no part in the match or has a number too large to hold expands to
  // nothing. "$$" gives one dollar sign, and a dollar sign that starts no valid reference stays as
  // written. In a plain text search the replacement is not expanded at all.
  const Case cases[] = {
      {"(\\w+)ing", true, "[$1]", "walking", "[walk]"},
      {"(\\w+)ing", false, "[$1]", "(\\w+)ing", "[$1]"},
      {"(\\w+)ing", true, "$1ed", "walking", ""},
      {"(\\w+)ing", true, "${1}ed", "walking", "walked"},
      {"(\\w+)ing", true, "$$1", "walking", "$1"},
      {"(\\w+)ing", true, "$0!", "walking", "walking!"},
      {"(?<stem>\\w+)ing", true, "$stem-${stem}", "walking", "walk-walk"},
      {"(\\w+)ing", true, "$9", "walking", ""},
      {"(a)|(\\w+)ing", true, "<$1>", "walking", "<>"},
      {"(\\w+)ing", true, "a $ b ${1 $", "walking", "a $ b ${1 $"},
      {"(\\w+)ing", true, "${}", "walking", "${}"},
      {"(\\w+)ing", true, "$99999999999999999999", "walking", ""},
  };
  for (const Case& c : cases) {
    const auto hits = hits_of(query_of(c.pattern, c.regex, true), c.text, std::string(c.replacement));
    ASSERT_EQ(hits.size(), 1u) << c.replacement;
    EXPECT_EQ(hits[0].replacement, std::optional<std::string>(c.expanded)) << c.replacement;
  }
}

TEST(SearchTextField, LimitStopsTheScan) {
  auto matcher = build_search_matcher(query_of("x"));
  // Four matches exist and the limit lets two through. The second x stands at byte 2, after the
  // first x and a space, and the hit carries the field passed in.
  const auto hits = search_text_field(*matcher.value(), "x x x x", TextScope::Title, std::nullopt, 2);
  ASSERT_TRUE(hits.ok());
  ASSERT_EQ(hits.value().size(), 2u);
  EXPECT_EQ(hits.value()[1].field, TextScope::Title);
  EXPECT_EQ(hits.value()[1].byte_start, 2u);
}

TEST(SearchTextField, ACatastrophicPatternFailsQuicklyAsInvalid) {
  auto matcher = build_search_matcher(query_of("(a+)+$", true, true));
  ASSERT_TRUE(matcher.ok());
  // The 40 letters can be split into runs in 2^39 ways, and the final b makes each split fail at
  // the end sign, so a matcher that backtracks freely would not finish in useful time. The search
  // must give up and return an error rather than report that nothing was found. The steady clock
  // keeps the time limit independent of changes to the system clock.
  const std::string text = std::string(40, 'a') + "b";
  const auto started = std::chrono::steady_clock::now();
  const auto hits = search_text_field(*matcher.value(), text, TextScope::Body, std::nullopt, std::nullopt);
  ASSERT_FALSE(hits.ok());
  EXPECT_EQ(hits.error().kind(), ErrorKind::Invalid);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(SearchMatcher, EmptyTextAndPatternErrors) {
  // An empty text is no error: the result is ok but holds no matcher, so callers must check both
  // layers before they search.
  EXPECT_FALSE(build_search_matcher(query_of("")).value().has_value());
  const auto bad = build_search_matcher(query_of("(", true));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().kind(), ErrorKind::Invalid);
  // The same lone parenthesis is an error as a pattern and fine as plain text, so escaping has to
  // come before compiling.
  EXPECT_TRUE(build_search_matcher(query_of("(", false)).ok());
  // Here nullopt means the pattern is good, and a value is the message to show.
  EXPECT_EQ(regex_check("a+"), std::nullopt);
  const auto message = regex_check("(");
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find("missing closing parenthesis"), std::string::npos) << *message;
}

}  // namespace
}  // namespace vorin
