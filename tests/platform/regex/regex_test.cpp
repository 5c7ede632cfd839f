/*
 * Exercises the regex wrapper: compiling returns a result that may hold an error, and searching
 * returns an optional match whose offsets count bytes of the subject.
 */
#include "platform/regex/regex.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

TEST(RegexTest, UnicodeClassesAndCase) {
  const auto word = Regex::compile(R"(^\w+)");
  ASSERT_TRUE(word.ok());
  const auto match = word->search("\u00e9t\u00e9 ok");
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->end(), 5u);  // "été" is three word characters, five bytes

  const auto caseless = Regex::compile("ABC", {.case_insensitive = true});
  ASSERT_TRUE(caseless.ok());
  EXPECT_TRUE(caseless->search("xx abc").has_value());
}

TEST(RegexTest, GroupsAndStartOffset) {
  const auto regex = Regex::compile(R"((a)|(b))");
  ASSERT_TRUE(regex.ok());
  // The search begins at byte 2, but the match's offsets still count from the start of the
  // subject.
  const auto match = regex->search("xab", 2);
  ASSERT_TRUE(match.has_value());
  EXPECT_EQ(match->start(), 2u);
  EXPECT_FALSE(match->group_matched(1));
  EXPECT_TRUE(match->group_matched(2));
}

TEST(RegexTest, BadPatternAndBadSubject) {
  const auto bad = Regex::compile("(unclosed");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().kind(), ErrorKind::Invalid);

  const auto any = Regex::compile(".");
  ASSERT_TRUE(any.ok());
  // A subject that is not valid UTF-8 gives no match; utf8_for_matching makes it searchable by
  // putting one \x1a in place of the bad byte, so later offsets stay the same. Valid text yields
  // nullopt, meaning no copy is needed.
  EXPECT_FALSE(any->search(std::string("\xff")).has_value());
  const auto cleaned = utf8_for_matching(std::string("a\xff" "b"));
  ASSERT_TRUE(cleaned.has_value());
  EXPECT_EQ(*cleaned, std::string("a\x1a" "b"));
  EXPECT_FALSE(utf8_for_matching("valid").has_value());
}

TEST(RegexTest, BacktrackingIsBounded) {
  // The nested repeats can split 40 letters in 2^39 ways, and the final "b" makes each of them
  // fail. The search has to give up and report no match.
  const auto regex = Regex::compile(R"(^(a+)+$)");
  ASSERT_TRUE(regex.ok());
  EXPECT_FALSE(regex->search(std::string(40, 'a') + "b").has_value());
}

}  // namespace
}  // namespace vorin
