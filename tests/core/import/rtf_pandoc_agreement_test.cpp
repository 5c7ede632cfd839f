// The RTF reader against an independent reader: for documents without notes or
// fields, `pandoc -f rtf -t plain` must find the same words in the same order.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/import/rtf_reader.hpp"
#include "support/child_process.hpp"

namespace vorin {
namespace {

const std::string kPandoc = "/usr/bin/pandoc";

// The words of a text, with the Markdown marks our reader writes taken out.
std::vector<std::string> words_of(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '*' || c == '#' || c == '\\' || c == '_' || c == '~') {
      plain += ' ';
      continue;
    }
    plain += c;
  }
  std::vector<std::string> words;
  std::istringstream stream(plain);
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

TEST(RtfPandocAgreement, SameWordsAsAnIndependentReader) {
  if (!std::filesystem::exists(kPandoc)) GTEST_SKIP() << "pandoc is not installed";
  const std::string fixtures[] = {
      "{\\rtf1\\ansi Hello \\b bold\\b0  world\\par}",
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red0\\green0\\blue0;}\\pard First paragraph with "
      "{\\i italic} and {\\ul underlined} words.\\par\\pard Second \\'e9t\\'e9 caf\\'e9.\\par}",
      "{\\rtf1\\ansi Dash\\emdash here and \\ldblquote quoted\\rdblquote  text\\line next line\\par}",
      "{\\rtf1\\ansi{\\*\\generator Writer;}{\\info{\\title Hidden}}\\pard Visible {\\strike gone} text\\par\\page "
      "After page\\par}",
  };
  for (const std::string& rtf : fixtures) {
    SCOPED_TRACE(rtf);
    test::ChildProcess pandoc(kPandoc, {}, std::nullopt, {"-f", "rtf", "-t", "plain", "--wrap=none"});
    pandoc.write(rtf);
    pandoc.close_input();
    std::string theirs;
    for (const std::string& line : pandoc.read_all()) theirs += line + "\n";
    ASSERT_EQ(pandoc.wait(), 0);
    const RtfConversion ours = read_rtf(rtf, {}, null_picture_sink());
    EXPECT_EQ(words_of(ours.markdown), words_of(theirs)) << ours.markdown << "---\n" << theirs;
  }
}

}  // namespace
}  // namespace vorin
