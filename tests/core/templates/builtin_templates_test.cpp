/*
 * Checks the sheets that ship with the program for each codex kind, in English and Indonesian. The
 * raw text is compared first, whole, so that a changed blank line or quote fails. The choice of
 * language is then tested through the title of the parsed template. Last, one sheet goes through
 * the template reader, which shows that the shipped text parses into the same fields, headings and
 * keys as a template from a project.
 */
#include "core/templates/builtin_templates.hpp"

#include <gtest/gtest.h>

#include "core/templates/template_read.hpp"

namespace vorin {
namespace {

struct TextCase {
  std::string lang;
  CodexKind kind;
  std::string text;
};

TEST(BuiltinTemplates, TextsByteForByte) {
  // The title and headings are translated, but the front matter keys and the template_for value
  // stay in English in both languages, because they are read as data. The custom kind has no sheet
  // of its own and gives an empty text, not an error.
  const std::vector<TextCase> cases = {
      {"en", CodexKind::Character,
       "---\ntitle: Character sheet\ntemplate_for: character\nmeta:\n  age: \"\"\n  occupation: \"\"\n"
       "  origin: \"\"\n  role: \"\"\n---\n## Appearance\n\n## Personality\n\n## Background\n\n"
       "## Relationships\n\n## Notes\n"},
      {"en", CodexKind::Place,
       "---\ntitle: Location sheet\ntemplate_for: place\nmeta:\n  era: \"\"\n  region: \"\"\n  setting: \"\"\n"
       "---\n## Description\n\n## Sights and sounds\n\n## History\n\n## Who is here\n\n## Notes\n"},
      {"en", CodexKind::Item,
       "---\ntitle: Item sheet\ntemplate_for: item\nmeta:\n  origin: \"\"\n  owner: \"\"\n---\n"
       "## Description\n\n## Where it came from\n\n## What it means\n\n## Notes\n"},
      {"en", CodexKind::Lore,
       "---\ntitle: Lore sheet\ntemplate_for: lore\nmeta:\n  category: \"\"\n  applies_to: \"\"\n---\n"
       "## The fact\n\n## Where it shows\n\n## Exceptions\n\n## Notes\n"},
      {"id", CodexKind::Character,
       "---\ntitle: Lembar tokoh\ntemplate_for: character\nmeta:\n  age: \"\"\n  occupation: \"\"\n"
       "  origin: \"\"\n  role: \"\"\n---\n## Penampilan\n\n## Kepribadian\n\n## Latar belakang\n\n"
       "## Hubungan\n\n## Catatan\n"},
      {"id", CodexKind::Place,
       "---\ntitle: Lembar tempat\ntemplate_for: place\nmeta:\n  era: \"\"\n  region: \"\"\n  setting: \"\"\n"
       "---\n## Deskripsi\n\n## Suasana\n\n## Sejarah\n\n## Siapa di sini\n\n## Catatan\n"},
      {"id", CodexKind::Item,
       "---\ntitle: Lembar benda\ntemplate_for: item\nmeta:\n  origin: \"\"\n  owner: \"\"\n---\n"
       "## Deskripsi\n\n## Asal-usul\n\n## Maknanya\n\n## Catatan\n"},
      {"id", CodexKind::Lore,
       "---\ntitle: Lembar pakem\ntemplate_for: lore\nmeta:\n  category: \"\"\n  applies_to: \"\"\n---\n"
       "## Faktanya\n\n## Di mana terlihat\n\n## Pengecualian\n\n## Catatan\n"},
      {"en", CodexKind::Custom, ""},
      {"id", CodexKind::Custom, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang + " " + std::to_string(static_cast<int>(c.kind)));
    EXPECT_EQ(builtin_template_text(c.lang, c.kind), c.text);
  }
}

TEST(BuiltinTemplates, OnlyExactlyIdIsIndonesian) {
  // The language code is compared as it stands, without folding case, trimming or cutting off a
  // region. Anything but "id" here, even an empty code, falls back to English.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"id", "Lembar tokoh"}, {"ID", "Character sheet"}, {"id-ID", "Character sheet"},
      {"en", "Character sheet"}, {"", "Character sheet"}, {" id", "Character sheet"},
  };
  for (const auto& [lang, title] : cases) {
    SCOPED_TRACE(lang);
    EXPECT_EQ(builtin_template(lang, CodexKind::Character).title, title);
  }
}

TEST(BuiltinTemplates, ReadAsTemplates) {
  const ProjectTemplate lore = builtin_template("en", CodexKind::Lore);
  // The id is the prefix "builtin:" and the kind, a form that is_template_path refuses, so it
  // cannot be taken for a file in the templates folder.
  EXPECT_EQ(lore.id, "builtin:lore");
  EXPECT_TRUE(lore.builtin);
  EXPECT_EQ(lore.for_, TemplateFor::Lore);
  // Fields come back sorted, although the sheet lists category first; the headings and keys below
  // keep the order of the text.
  EXPECT_EQ(lore.fields, (std::vector<std::string>{"applies_to", "category"}));
  EXPECT_EQ(lore.headings, (std::vector<std::string>{"The fact", "Where it shows", "Exceptions", "Notes"}));
  EXPECT_EQ(lore.keys, (std::vector<std::string>{"title", "template_for", "meta"}));
}

}  // namespace
}  // namespace vorin
