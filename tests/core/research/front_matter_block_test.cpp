// The front matter of research notes: which values are written plain, and
// that every value reads back as the same text.

#include <gtest/gtest.h>

#include "core/documents/doc_meta_yaml.hpp"
#include "core/research/front_matter_block.hpp"

namespace vorin {
namespace {

// The text the front-matter reader gives for "k: <written>", or none.
std::optional<std::string> read_back(const std::string& written) {
  auto meta = read_doc_meta_yaml("k: " + written + "\n");
  if (!meta.ok()) return std::nullopt;
  const auto found = meta.value().kept.find("k");
  if (found == meta.value().kept.end() || !found->second.is_string()) return std::nullopt;
  return found->second.get<std::string>();
}

TEST(FrontMatterBlock, ScalarsArePlainOnlyWhenTheyReadBackAsThemselves) {
  struct Case {
    std::string value, written;
  };
  const std::vector<Case> cases = {
      {"Chapter one", "Chapter one"},
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"\xC3\x89clair", "\xC3\x89clair"},
      {"yes", "yes"},  // a text in the reader's schema
      {"Notes: first pass", "\"Notes: first pass\""},
      {"true", "\"true\""},
      {"2024", "\"2024\""},
      {"null", "\"null\""},
      {"~", "\"~\""},
      {" padded", "\" padded\""},
      {"padded ", "\"padded \""},
      {"#tag", "\"#tag\""},
      {"a\tb", "\"a\\tb\""},
      {"", "\"\""},
      {"[a]", "\"[a]\""},
      {"{a: b}", "\"{a: b}\""},
      {"*alias", "\"*alias\""},
      {"!tag x", "\"!tag x\""},
      {"- item", "\"- item\""},
      {"'quoted'", "\"'quoted'\""},
      {"say \"hi\"", "say \"hi\""},
      {"\"quoted\"", "\"\\\"quoted\\\"\""},
      {"back\\slash", "back\\slash"},
      {"line\nbreak", "\"line\\nbreak\""},
      {std::string("bell\x07", 5), "\"bell\\u0007\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string written = front_matter_scalar(c.value);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(read_back(written), c.value);
  }
}

TEST(FrontMatterBlock, EveryValueReadsBackAsTheSameText) {
  // Values built from the pieces YAML treats specially, two and three at a time.
  const std::vector<std::string> pieces = {"a", " ", ":", "#", "-", "?", "'", "\"", "\\", "[", "{", ",", "&", "*",
                                           "!", "|", ">", "%", "@", "`", "0", "1.5", "true", "~", "\xC3\xA9", "\t"};
  for (const auto& a : pieces) {
    for (const auto& b : pieces) {
      for (const auto& c : {std::string(), std::string("x"), std::string(": ")}) {
        const std::string value = a + b + c;
        const std::string written = front_matter_scalar(value);
        EXPECT_EQ(read_back(written), value) << "[" << value << "] written as [" << written << "]";
      }
    }
  }
}

TEST(FrontMatterBlock, BlocksAndTitles) {
  EXPECT_EQ(front_matter_block({{"id", "a1b2c3d4"}, {"title", std::nullopt}}), "---\nid: a1b2c3d4\n---\n");
  EXPECT_EQ(front_matter_block({{"id", "a1b2c3d4"}, {"title", "2024"}}), "---\nid: a1b2c3d4\ntitle: \"2024\"\n---\n");
  struct Case {
    std::string text;
    std::size_t limit;
    std::string squashed;
  };
  const std::vector<Case> cases = {
      {"  Chapter   one  notes ", 200, "Chapter one notes"},
      {std::string(250, 'a'), 200, std::string(200, 'a')},
      {"   \t ", 200, ""},
      {"ab cd", 3, "ab"},  // cut at the space, then trimmed
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
      {"a\xE2\x80\x83" "b", 200, "a b"},  // an em space
  };
  for (const Case& c : cases) EXPECT_EQ(squash_spaces_limit(c.text, c.limit), c.squashed) << c.text;
}

}  // namespace
}  // namespace vorin
