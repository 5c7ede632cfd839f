#include "core/search/ascii_token_count.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/search/retrieval_tokens.hpp"

namespace vorin {
namespace {

// Every text, shifted by 0 to 8 leading spaces so that each byte is met at every
// place of the eight read together, gives the tokens and term counts that folding
// and splitting it gives.
TEST(CountAsciiTokens, CountsWhatFoldingAndSplittingCounts) {
  const std::vector<std::string> terms = {"bells", "b", "2024", "x2", "Bells", "bell's", "", "caf\xC3\xA9", "s"};
  const std::vector<std::string> texts = {
      "",
      "bells",
      "Bells BELLS bElLs",
      "bells,bells;bells.bells",
      "xbells bellsx bells1 1bells _bells_ bells",
      "bellsbells bell bell's bells's",
      "b B bb b2 2b 2024 x2 X2 x20 a x2b",
      "the bells rang at dawn in 2024, and the bells rang on",
      "      ,;--!?      bells",
      "bells\n\tbells\r\n@bells[bells`bells{bells",
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
      "/:@[`{ \x7f\x01\x11 bell",
  };
  for (const auto& text : texts) {
    for (std::size_t shift = 0; shift <= 8; ++shift) {
      const std::string shifted = std::string(shift, ' ') + text;
      SCOPED_TRACE("\"" + shifted + "\"");
      const std::vector<std::string> tokens = retrieval_tokens(shifted);
      std::vector<std::uint32_t> matches;
      const auto counted = count_ascii_tokens(shifted, terms, matches);
      ASSERT_TRUE(counted.has_value());
      EXPECT_EQ(*counted, tokens.size());
      ASSERT_EQ(matches.size(), terms.size());
      for (std::size_t t = 0; t < terms.size(); ++t) {
        EXPECT_EQ(matches[t], std::count(tokens.begin(), tokens.end(), terms[t])) << terms[t];
      }
    }
  }
}

// A byte past 0x7f anywhere, in the bytes read eight at a time or in those after
// them, makes the text no ASCII text.
TEST(CountAsciiTokens, AnswersNoneForTextThatIsNotAscii) {
  const std::string base = "the bells rang at dawn";
  for (std::size_t at = 0; at <= base.size(); ++at) {
    SCOPED_TRACE(at);
    std::string text = base;
    text.insert(at, "\xC3\xA9");
    std::vector<std::uint32_t> matches;
    EXPECT_FALSE(count_ascii_tokens(text, {"bells"}, matches).has_value());
  }
}

}  // namespace
}  // namespace vorin
