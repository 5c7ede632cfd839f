/*
 * Checks how templates are listed, looked up by id and first written to a project's `templates`
 * folder. Without that folder the built-ins are served from memory in the project's language; once
 * it exists, its readable files make up the list. Reading leaves the disk alone, and only the
 * ensure step creates the folder. Each test works in its own DiskProject.
 */
#include "core/templates/templates_folder.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/templates/builtin_templates.hpp"
#include "platform/json/json_io.hpp"
#include "support/disk_project.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::DiskProject;
using Texts = std::vector<std::string>;

// Keeps the order of the list, so comparing titles also checks the sorting.
Texts titles_of(const std::vector<ProjectTemplate>& templates) {
  Texts out;
  for (const auto& t : templates) out.push_back(t.title);
  return out;
}

TEST(TemplatesFolder, WithoutAFolderTheBuiltInsAreListedAndNothingIsWritten) {
  // The language code must match exactly: `ID` and `id-ID` fall back to the English titles.
  const std::vector<std::pair<std::string, Texts>> cases = {
      {"id", {"Lembar tokoh", "Lembar tempat", "Lembar benda", "Lembar pakem"}},
      {"ID", {"Character sheet", "Location sheet", "Item sheet", "Lore sheet"}},
      {"id-ID", {"Character sheet", "Location sheet", "Item sheet", "Lore sheet"}},
  };
  for (const auto& [lang, titles] : cases) {
    SCOPED_TRACE(lang);
    DiskProject p;
    auto listed = read_templates(p.files, lang);
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(titles_of(*listed), titles);
    EXPECT_FALSE(p.exists("templates"));
  }
}

TEST(TemplatesFolder, AFolderListsOnlyItsReadableTemplatesInOrder) {
  DiskProject p;
  p.put("templates/b.md", "---\ntitle: beta\n---\n");
  p.put("templates/a.md", "---\ntitle: Beta\n---\n");
  p.put("templates/z.md", "---\ntitle: alpha\ntemplate_for: place\n---\n");
  p.put("templates/c.md", "---\ntitle: Zed\n---\n");
  p.put("templates/bad.md", "---\ntitle: [\n---\n");
  p.put("templates/.hidden.md", "---\ntitle: hidden\n---\n");
  p.put("templates/notes.txt", "---\ntitle: text\n---\n");
  p.put("templates/x.md.vorin-tmp", "---\ntitle: temporary\n---\n");
  // Makes `sub.md` a directory, so a name ending in `.md` isn't enough to be listed.
  p.put("templates/sub.md/inner.md", "---\ntitle: inner\n---\n");
  // Links and special files are passed over: never read, never blocking.
  test::TempDir outside;
  test::write_file(outside / "linked.md", "---\ntitle: linked\n---\n");
  std::filesystem::create_symlink(outside / "linked.md", p.abs("templates/linked.md"));
  // `/dev/zero` never reaches an end, so following this link and reading to the end would not
  // finish.
  std::filesystem::create_symlink("/dev/zero", p.abs("templates/zero.md"));
  // Opening a FIFO for reading normally waits for a writer, so the entry's type has to be known
  // before it is opened.
  ASSERT_EQ(mkfifo(p.abs("templates/fifo.md").c_str(), 0600), 0);
  auto listed = read_templates(p.files, "en");
  ASSERT_TRUE(listed.ok());
  // `alpha` comes last despite its title because it is for places, while the other three name no
  // target. `Beta` and `beta` are equal once case is folded, and the one from `a.md` comes first.
  EXPECT_EQ(titles_of(*listed), (Texts{"Beta", "beta", "Zed", "alpha"}));
  EXPECT_EQ((*listed)[0].id, "templates/a.md");
  auto infos = templates_folder_list(p.files, "en");
  ASSERT_TRUE(infos.ok());
  // Index 3 is `alpha`, as in the list above. The JSON has no `custom_kind` here, unlike the
  // custom template in the lookup test.
  EXPECT_EQ(to_json_string((*infos)[3]),
            R"({"id":"templates/z.md","title":"alpha","for":"place","builtin":false,"fields":[],"headings":[]})");
}

TEST(TemplatesFolder, LookupById) {
  DiskProject p;
  p.put("templates/villain.md", "---\ntitle: Villain\ntemplate_for: custom\ntemplate_kind: spells\n---\n# Lair\n");
  p.put("templates/sub/x.md", "---\ntitle: x\n---\n");
  p.put("templates/.h.md", "---\ntitle: h\n---\n");
  p.put("templates/x.txt", "---\ntitle: x\n---\n");
  p.put("templates/bad.md", "---\ntitle: [\n---\n");

  // A `builtin:` id resolves in the requested language even though this project has a templates
  // folder of its own.
  auto place = template_by_id(p.files, "id", "builtin:place");
  ASSERT_TRUE(place.ok());
  EXPECT_EQ(place->title, "Lembar tempat");
  auto villain = template_by_id(p.files, "en", "templates/villain.md");
  ASSERT_TRUE(villain.ok());
  EXPECT_EQ(to_json_string(template_info_of(*villain)),
            R"({"id":"templates/villain.md","title":"Villain","for":"custom","custom_kind":"spells",)"
            R"("builtin":false,"fields":[],"headings":["Lair"]})");

  // Badly formed ids, hidden or nested files, absent files and unreadable ones all give the same
  // not_found error, so a caller can't tell `bad.md` from `missing.md`. The kind after `builtin:`
  // is case-sensitive.
  for (const std::string id : {"builtin:custom", "builtin:Place", "builtin:", "templates/sub/x.md",
                               "templates/.h.md", "templates/x.txt", "templates/missing.md", "templates/bad.md",
                               "villain.md", ""}) {
    SCOPED_TRACE(id);
    auto missing = template_by_id(p.files, "en", id);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), AppError::not_found("template " + id));
  }
}

TEST(TemplatesFolder, EnsureWritesTheBuiltInsOnce) {
  DiskProject p;
  ASSERT_TRUE(ensure_templates_folder(p.files, "id").ok());
  EXPECT_EQ(p.names_in("templates"), (Texts{"character.md", "item.md", "lore.md", "place.md"}));
  EXPECT_EQ(p.get("templates/lore.md"), builtin_template_text("id", CodexKind::Lore));
  // Stands for a user's edit: the second call finds the folder and must not restore the built-in
  // text.
  p.put("templates/lore.md", "mine");
  ASSERT_TRUE(ensure_templates_folder(p.files, "id").ok());
  EXPECT_EQ(p.get("templates/lore.md"), "mine");

  // A plain file in the folder's place makes the call fail, and its content survives.
  DiskProject blocked;
  blocked.put("templates", "a file");
  EXPECT_FALSE(ensure_templates_folder(blocked.files, "en").ok());
  EXPECT_EQ(blocked.get("templates"), "a file");
}

}  // namespace
}  // namespace vorin
