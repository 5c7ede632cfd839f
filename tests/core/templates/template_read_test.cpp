/*
 * Checks how a Markdown file with front matter becomes a template: what it is for, its title,
 * fields, keys, body and headings. Odd values mostly fall back to a default, and reading fails on
 * front matter that does not parse or a body that is not UTF-8. The key, heading and path rules
 * are also tested directly through their own functions.
 */
#include "core/templates/template_read.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

using Texts = std::vector<std::string>;

TEST(TemplateRead, WhatATemplateIsFor) {
  struct Case {
    std::string front_matter;
    TemplateFor expected;
    std::optional<std::string> custom_kind;
  };
  // An unknown, missing or wrongly typed value falls back to scene. The value of template_for must
  // match exactly, blanks and case included, whereas template_kind is trimmed first. A custom
  // template also needs a usable kind: a capital letter or the name of a built-in kind sends it
  // back to scene. Beside a built-in value, template_kind is ignored.
  const std::vector<Case> cases = {
      {"template_for: place\n", TemplateFor::Place, {}},
      {"template_for: lore\n", TemplateFor::Lore, {}},
      {"template_for: Place\n", TemplateFor::Scene, {}},
      {"template_for: scene\n", TemplateFor::Scene, {}},
      {"template_for: ' item'\n", TemplateFor::Scene, {}},
      {"", TemplateFor::Scene, {}},
      {"template_for: 3\n", TemplateFor::Scene, {}},
      {"template_for: custom\ntemplate_kind: ' spells '\n", TemplateFor::Custom, "spells"},
      {"template_for: custom\ntemplate_kind: Spells\n", TemplateFor::Scene, {}},
      {"template_for: custom\ntemplate_kind: place\n", TemplateFor::Scene, {}},
      {"template_for: custom\n", TemplateFor::Scene, {}},
      {"template_for: place\ntemplate_kind: spells\n", TemplateFor::Place, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.front_matter);
    auto t = read_template_file("templates/x.md", false, "x", "---\n" + c.front_matter + "---\nbody\n");
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t->for_, c.expected);
    EXPECT_EQ(t->custom_kind, c.custom_kind);
  }
}

TEST(TemplateRead, TitleFieldsKeysAndBody) {
  const std::string text =
      "---\n"
      "# a comment: with colon\n"
      "\"title\": \"  Villain  \"\n"
      "meta:\n"
      "  zeal: 1\n"
      "  age: \"\"\n"
      "\n"
      "tags: [a, b]\n"
      "---\n"
      "Hello {{title}}\n";
  auto t = read_template_file("templates/villain.md", false, "villain", text);
  ASSERT_TRUE(t.ok());
  // A title with text in it keeps its outer blanks; one of blanks alone counts as missing and
  // gives way to the fallback name.
  EXPECT_EQ(t->title, "  Villain  ");
  // The fields are the names under meta in sorted order, while the keys are the top level names in
  // file order, without quotes or comments.
  EXPECT_EQ(t->fields, (Texts{"age", "zeal"}));
  EXPECT_EQ(t->keys, (Texts{"title", "meta", "tags"}));
  EXPECT_EQ(t->body, "Hello {{title}}\n");
  EXPECT_FALSE(t->builtin);

  for (const std::string blank : {"title: \"  \"\n", "title: ''\n", "other: 1\n"}) {
    SCOPED_TRACE(blank);
    auto untitled = read_template_file("templates/villain.md", false, "villain", "---\n" + blank + "---\n");
    ASSERT_TRUE(untitled.ok());
    EXPECT_EQ(untitled->title, "villain");
  }
}

TEST(TemplateRead, FrontMatterKeys) {
  // List items, indented lines, comments, blank lines and lines without a colon give no key.
  // Quotes and the blank before the colon are stripped from e, and the carriage return after f
  // does no harm.
  EXPECT_EQ(template_front_matter_keys("a: 1\n- item\n b: 2\n\tc: 3\n#d: 4\n   \nno colon\n'e' : 5\nf:\r\n"),
            (Texts{"a", "e", "f"}));
}

TEST(TemplateRead, UnreadableTemplates) {
  // The byte 0xFF cannot occur in UTF-8, so the body is refused even though the front matter is
  // good.
  EXPECT_EQ(read_template_file("t", false, "t", "---\ntitle: x\n---\nbad \xff body\n").error(),
            "body is not valid UTF-8");
  EXPECT_FALSE(read_template_file("t", false, "t", "---\ntitle: [unclosed\n---\nbody\n").ok());
  EXPECT_TRUE(read_template_file("t", false, "t", "no front matter at all\n").ok());
}

TEST(TemplateRead, Headings) {
  struct Case {
    std::string body;
    Texts headings;
  };
  // A heading has one to six signs, then a blank and some text; a trailing run of signs is dropped
  // even when it touches a word, so "F#" loses its sign. A fence is closed by its own kind of
  // mark, so backticks inside a tilde fence change nothing, and one left open hides the rest of
  // the body.
  const std::vector<Case> cases = {
      {"# One\n## Two ##\n###### Six\n####### Seven\n#Letter\n", {"One", "Two", "Six"}},
      {"  ## Indented\n##\n## #\n##\tTabbed\r\n#\n", {"Indented", "Tabbed"}},
      {"~~~\n# hidden\n```\n# still hidden\n~~~\n# shown\n", {"shown"}},
      {"```js\n# hidden\n```\n## after\n", {"after"}},
      {"```\n# never closed\n", {}},
      {"## C# and F#\n", {"C# and F"}},
      {"text # not a heading\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(template_headings(c.body), c.headings);
  }
}

TEST(TemplateRead, TemplatePaths) {
  // A template lies directly in the templates folder, with a lower-case .md ending, a name that
  // does not start with a dot and no backslash.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"templates/villain.md", true},     {"templates/a b.md", true},   {"templates/x.MD", false},
      {"templates/.hidden.md", false},    {"templates/sub/x.md", false}, {"templates/a\\b.md", false},
      {"templates/x.txt", false},         {"other/x.md", false},         {"templates/", false},
      {"templates/.md", false},           {"builtin:place", false},
  };
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(is_template_path(id), expected);
  }
}

}  // namespace
}  // namespace vorin
