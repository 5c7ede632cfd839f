/*
 * Cuts sample texts into head, YAML, body and line end and compares the pieces with a table. Each
 * row becomes a test of its own through the parameterized fixture, so one failing row does not
 * hide the others. Many rows hold a fence that is nearly right, and there the text must stay whole
 * in the body.
 */
#include "core/documents/front_matter_split.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

struct SplitCase {
  const char* name;
  std::string text;
  bool has_front_matter;
  // In each row head and body joined give the text again, and yaml repeats the part of head
  // between the fences. So "---\nid: a\n---" is all head, with yaml "id: a\n" and an empty body.
  std::string head, yaml, body, eol;
};

class FrontMatterSplit_ : public testing::TestWithParam<SplitCase> {};

TEST_P(FrontMatterSplit_, CutsTheText) {
  const SplitCase& c = GetParam();
  FrontMatterSplit s = split_front_matter(c.text);
  EXPECT_EQ(s.has_front_matter, c.has_front_matter);
  EXPECT_EQ(s.head, c.head);
  EXPECT_EQ(s.yaml, c.yaml);
  EXPECT_EQ(s.body, c.body);
  EXPECT_EQ(s.eol, c.eol);
}

// The mark belongs to head even when no front matter follows, so that body begins with the text
// proper.
const std::string bom = "\xEF\xBB\xBF";

// The last argument names each test after its row; GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrontMatterSplit_,
    testing::Values(
        SplitCase{"one_line", "---\ntitle: A\n---\nBody\n", true, "---\ntitle: A\n---\n", "title: A\n", "Body\n", "\n"},
        SplitCase{"crlf", "---\r\ntitle: A\r\n---\r\nBody\r\n", true, "---\r\ntitle: A\r\n---\r\n", "title: A\r\n",
                  "Body\r\n", "\r\n"},
        SplitCase{"empty_yaml", "---\n---\nBody", true, "---\n---\n", "", "Body", "\n"},
        SplitCase{"dots_close", "---\nid: a\n...\nBody", true, "---\nid: a\n...\n", "id: a\n", "Body", "\n"},
        SplitCase{"last_line_fence", "---\nid: a\n---", true, "---\nid: a\n---", "id: a\n", "", "\n"},
        SplitCase{"fence_alone", "---\n", false, "", "", "---\n", "\n"},
        SplitCase{"no_closing", "---\nid: a\nBody\n", false, "", "", "---\nid: a\nBody\n", "\n"},
        SplitCase{"trailing_space_fence", "---\nid: a\n--- \nBody\n", false, "", "", "---\nid: a\n--- \nBody\n", "\n"},
        SplitCase{"leading_space_fence", "---\nid: a\n ---\nBody\n", false, "", "", "---\nid: a\n ---\nBody\n", "\n"},
        SplitCase{"four_dashes", "----\nid: a\n---\n", false, "", "", "----\nid: a\n---\n", "\n"},
        SplitCase{"dashes_space", "--- \nid: a\n---\n", false, "", "", "--- \nid: a\n---\n", "\n"},
        SplitCase{"bom", bom + "---\r\nid: a\r\n---\r\nB", true, bom + "---\r\nid: a\r\n---\r\n", "id: a\r\n", "B",
                  "\r\n"},
        SplitCase{"bom_no_front_matter", bom + "Just text", false, bom, "", "Just text", "\n"},
        SplitCase{"empty", "", false, "", "", "", "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorin
