/*
 * Checks what happens to a project's template files when a custom codex kind goes away. Each test
 * puts files into a project on disk, runs the move and reads the files back. Files whose kind
 * matches are rewritten in place for the target, and the others must come back byte for byte.
 */
#include "core/templates/template_kind_move.hpp"

#include <gtest/gtest.h>

#include "support/disk_project.hpp"

namespace vorin {
namespace {

using test::DiskProject;

TEST(TemplateKindMove, RewritesTheTemplatesOfTheDeletedKind) {
  // CRLF line ends are used throughout to show that the rewrite keeps them, along with the order
  // of the keys it does not touch.
  const std::string spells = "---\r\ntitle: Spell\r\ntemplate_for: custom\r\ntemplate_kind: spells\r\nmeta: {}\r\n---\r\nBody\r\n";
  struct Case {
    std::string name;
    std::optional<CodexKindRef> target;
    std::string expected;
  };
  // A built-in target needs no template_kind, so that line goes; a custom one keeps it with the
  // new id. With no target the template becomes one for scenes.
  const std::vector<Case> cases = {
      {"to a built-in kind", CodexKindRef::builtin(CodexKind::Place),
       "---\r\ntitle: Spell\r\ntemplate_for: place\r\nmeta: {}\r\n---\r\nBody\r\n"},
      {"to another custom kind", CodexKindRef::custom("charms"),
       "---\r\ntitle: Spell\r\ntemplate_for: custom\r\ntemplate_kind: charms\r\nmeta: {}\r\n---\r\nBody\r\n"},
      {"to plain documents", std::nullopt, "---\r\ntitle: Spell\r\ntemplate_for: scene\r\nmeta: {}\r\n---\r\nBody\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DiskProject p;
    p.put("templates/spell.md", spells);
    p.put("templates/other.md", "---\ntemplate_for: custom\ntemplate_kind: runes\n---\n");
    p.put("templates/loose.md", "---\ntemplate_for: lore\ntemplate_kind: ' spells '\n---\n");
    // A file without the .md ending, one whose front matter does not parse and a folder named like
    // a template lie in the way. The move must still succeed and leave the first two unchanged.
    p.put("templates/notes.txt", "---\ntemplate_kind: spells\n---\n");
    p.put("templates/broken.md", "---\ntemplate_kind: spells\n: [\n---\n");
    p.put("templates/dir.md/x.md", "---\ntemplate_kind: spells\n---\n");
    ASSERT_TRUE(move_kind_templates(p.files, "spells", c.target).ok());
    EXPECT_EQ(p.get("templates/spell.md"), c.expected);
    EXPECT_EQ(p.get("templates/other.md"), "---\ntemplate_for: custom\ntemplate_kind: runes\n---\n");
    EXPECT_EQ(p.get("templates/notes.txt"), "---\ntemplate_kind: spells\n---\n");
    EXPECT_EQ(p.get("templates/broken.md"), "---\ntemplate_kind: spells\n: [\n---\n");
  }
}

TEST(TemplateKindMove, LooseKindValueIsTrimmedAndForIsNotLookedAt) {
  DiskProject p;
  // The kind matches once its blanks are trimmed, and that is enough: the file is rewritten
  // although template_for says lore.
  p.put("templates/loose.md", "---\ntemplate_for: lore\ntemplate_kind: ' spells '\n---\n");
  ASSERT_TRUE(move_kind_templates(p.files, "spells", std::nullopt).ok());
  EXPECT_EQ(p.get("templates/loose.md"), "---\ntemplate_for: scene\n---\n");
}

TEST(TemplateKindMove, NoFolderIsNothingToDo) {
  DiskProject p;
  EXPECT_TRUE(move_kind_templates(p.files, "spells", std::nullopt).ok());
  // A missing folder must not be created as a side effect.
  EXPECT_FALSE(p.exists("templates"));
}

}  // namespace
}  // namespace vorin
