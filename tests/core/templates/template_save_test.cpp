/*
 * Checks how a document becomes a template, from pure text conversion up to a save on disk. The
 * conversion cases compare whole output texts, so the order of keys, comments and line endings all
 * count. The title and kind helpers are tested on their own, and the last tests run the whole save
 * in a DiskProject and then look at what the templates folder holds.
 */
#include "core/templates/template_save.hpp"

#include <gtest/gtest.h>

#include "core/text/nonblank_title.hpp"
#include "support/disk_project.hpp"

namespace vorin {
namespace {

using test::DiskProject;
using Texts = std::vector<std::string>;

TEST(TemplateSave, TextFromDocument) {
  struct Case {
    std::string name;
    std::string doc;
    std::optional<CodexKindRef> kind;
    std::string expected;
  };
  // In the expected texts `title` and `template_for` come first, and the remaining lines follow in
  // their old order. With no kind, `template_for` is `scene`. Keys such as `kind` and `aliases`
  // are dropped only when a codex kind is given; the third case keeps them in a plain document.
  const std::vector<Case> cases = {
      {"plain document keeps its other keys and body",
       "---\nid: abc\ntitle: Old\nstatus: draft\ntrashed_from: f1\n---\nBody text\n", std::nullopt,
       "---\ntitle: Villain\ntemplate_for: scene\nstatus: draft\n---\nBody text\n"},
      {"codex entry drops its entry keys with their indented lines, keeps comments",
       "---\nid: abc\ntitle: Ana\nkind: character\naliases:\n  - text: Annie\n    case: insensitive\n"
       "# keep this\nname:\n  given: Ana\nfamily: []\nmeta:\n  age: 30\n---\n## Notes\n",
       CodexKindRef::builtin(CodexKind::Character),
       "---\ntitle: Villain\ntemplate_for: character\n# keep this\nmeta:\n  age: 30\n---\n## Notes\n"},
      {"the same keys stay in a plain document", "---\nkind: x\naliases: [a]\n---\n", std::nullopt,
       "---\ntitle: Villain\ntemplate_for: scene\nkind: x\naliases: [a]\n---\n"},
      {"carriage returns throughout the head",
       "---\r\ntitle: Old\r\nstatus: draft\r\n---\r\nBody\r\n", std::nullopt,
       "---\r\ntitle: Villain\r\ntemplate_for: scene\r\nstatus: draft\r\n---\r\nBody\r\n"},
      {"custom kind names its id", "---\ntitle: Old\ntemplate_for: lore\ntemplate_kind: x\n---\n",
       CodexKindRef::custom("spells"), "---\ntitle: Villain\ntemplate_for: custom\ntemplate_kind: spells\n---\n"},
      {"no front matter", "Just text\n", std::nullopt, "---\ntitle: Villain\ntemplate_for: scene\n---\nJust text\n"},
      {"a front matter that does not read loses its dropped keys all the same",
       "---\ntitle: [\n---\nText\n", std::nullopt, "---\ntitle: Villain\ntemplate_for: scene\n---\nText\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(template_text_from_document(c.doc, "Villain", c.kind), c.expected);
  }
  // A plain YAML value can't contain a colon followed by a space, so this title is written in
  // single quotes. The body `x` has no final newline and gains none.
  EXPECT_EQ(template_text_from_document("x", "Title: with colon", std::nullopt),
            "---\ntitle: 'Title: with colon'\ntemplate_for: scene\n---\nx");
}

TEST(TemplateSave, ACopiedFrontMatterThatDoesNotReadBackIsRefused) {
  // Dropping `id` leaves `status: [`, an unclosed list, in the copied head. The earlier `title: [`
  // case succeeds because the broken line itself is dropped.
  EXPECT_EQ(template_text_from_document("---\nid: x\nstatus: [\n---\nText\n", "T", std::nullopt), std::nullopt);
}

TEST(TemplateSave, TitleChecks) {
  EXPECT_EQ(nonblank_title("  Villain \n").value(), "Villain");
  EXPECT_EQ(nonblank_title(" \t ").error(), AppError::invalid("the title is empty"));
}

TEST(TemplateSave, KindOfDocument) {
  // The folder in the path wins over the second argument: `codex/places` gives Place although
  // `codex-lore` is passed.
  EXPECT_EQ(template_kind_of_document("codex/places/rome.md", "codex-lore"), CodexKindRef::builtin(CodexKind::Place));
  EXPECT_EQ(template_kind_of_document("manuscript/a.md", "codex-custom-spells"), CodexKindRef::custom("spells"));
  EXPECT_EQ(template_kind_of_document("manuscript/a.md", ""), std::nullopt);
}

TEST(TemplateSave, FirstSaveWritesTheBuiltInsThenTheTemplate) {
  DiskProject p;
  p.put("manuscript/ch1.md", "---\nid: abc\ntitle: Chapter\n---\nText\n");
  auto listed = save_document_as_template(p.files, "en", "abc", "manuscript/ch1.md", std::nullopt, "Villain");
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(p.names_in("templates"), (Texts{"Villain.md", "character.md", "item.md", "lore.md", "place.md"}));
  EXPECT_EQ(p.get("templates/Villain.md"), "---\ntitle: Villain\ntemplate_for: scene\n---\nText\n");
  // Four built-ins plus the template just saved.
  ASSERT_EQ(listed->size(), 5u);
  EXPECT_EQ((*listed)[0].id, "templates/Villain.md");

  // `villain` differs from the stored `Villain.md` only in case, yet it gets the suffix `-2`, so
  // the two can't collide on a file system that ignores case.
  ASSERT_TRUE(save_document_as_template(p.files, "en", "abc", "manuscript/ch1.md", std::nullopt, "villain").ok());
  EXPECT_TRUE(p.exists("templates/villain-2.md"));
}

TEST(TemplateSave, Refusals) {
  DiskProject p;
  p.put("manuscript/bad.md", "---\nstatus: [\n---\n");
  EXPECT_EQ(save_document_as_template(p.files, "en", "gone", "manuscript/gone.md", std::nullopt, "T").error(),
            AppError::not_found("gone"));
  EXPECT_EQ(save_document_as_template(p.files, "en", "bad", "manuscript/bad.md", std::nullopt, "T").error(),
            AppError::invalid("manuscript/bad.md: its frontmatter can't be copied"));
  // Both refusals come before the built-ins are written, so a failed first save doesn't leave a
  // templates folder behind.
  EXPECT_FALSE(p.exists("templates"));
}

}  // namespace
}  // namespace vorin
