// The assistant's apply of whole new bodies: every base hash checked before
// anything is written, and versions only with an origin (here there is no
// history, so none either way).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/values/content_hash.hpp"
#include "core/search/replace_operations.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ApplyNewBodies, BaseHashesGuardEveryWrite) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"manuscript/a.md", "---\nid: a1\n---\nOld a.\n"},
                                   {"manuscript/b.md", "---\nid: b1\n---\nOld b.\n"}});
  auto project = test::open_for_test(dir.path());
  ASSERT_TRUE(project);
  const ApplyLabel with_origin{"assistant", "  Tighter  "};

  // One stale hash: nothing is written, not even the item before it.
  const std::vector<ApplyItem> stale = {{"a1", content_hash("Old a.\n"), "New a.\n"},
                                        {"b1", content_hash("something else"), "New b.\n"}};
  const auto refused = apply_new_bodies(*project, stale, with_origin);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), ErrorKind::Conflict);
  EXPECT_EQ(refused.error().message(), "b1");
  EXPECT_EQ(read_text(dir.path() / "manuscript/a.md"), "---\nid: a1\n---\nOld a.\n");

  const auto missing = apply_new_body(*project, "nope", "", "x", with_origin);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), ErrorKind::NotFound);

  // Fresh hashes: both written; without a history no versions.
  const std::vector<ApplyItem> fresh = {{"a1", content_hash("Old a.\n"), "New a.\n"},
                                        {"b1", content_hash("Old b.\n"), "Old b.\n"}};
  const auto applied = apply_new_bodies(*project, fresh, ApplyLabel{});
  ASSERT_TRUE(applied.ok()) << applied.error().display();
  ASSERT_EQ(applied.value().changed.size(), 1u);  // the second body is unchanged
  EXPECT_EQ(applied.value().changed[0].id, "a1");
  EXPECT_EQ(applied.value().checkpoint, std::nullopt);
  EXPECT_EQ(applied.value().version, std::nullopt);
  EXPECT_EQ(read_text(dir.path() / "manuscript/a.md"), "---\nid: a1\n---\nNew a.\n");
}

// Another program saves a document after the base hashes were checked, just
// before its new body would replace it: its save stays and the apply answers
// the conflict.
TEST(ApplyNewBodies, ASaveByAnotherProgramAfterTheCheckIsKept) {
  test::TempDir dir;
  test::write_project(dir.path(), {{"manuscript/a.md", "---\nid: a1\n---\nOld a.\n"}});
  auto fs = std::make_shared<test::FaultFs>();
  auto project = test::open_for_test_with_fs(fs, dir.path());
  ASSERT_TRUE(project);
  const std::string saved = "---\nid: a1\n---\nSaved elsewhere.\n";
  fs->before_next_at(
      test::FsOp::Exchange, [](const Path& path) { return path.filename().string().starts_with("a.md."); },
      [&] { test::write_file(dir.path() / "manuscript/a.md", saved); });
  const std::vector<ApplyItem> items = {{"a1", content_hash("Old a.\n"), "New a.\n"}};
  const auto applied = apply_new_bodies(*project, items, ApplyLabel{});
  ASSERT_FALSE(applied.ok());
  EXPECT_EQ(applied.error(), AppError::conflict("a1"));
  EXPECT_FALSE(fs->failures_pending());
  EXPECT_EQ(read_text(dir.path() / "manuscript/a.md"), saved);
}

}  // namespace
}  // namespace vorin
