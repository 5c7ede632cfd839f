// The entries one command makes: each written atomically (a temporary written
// durably, then renamed), their folder flushed once after the last rename and
// before any is written again, and after a failure midway the tree holds those made before it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/codex/codex_entry_operations.hpp"
#include "core/families/family_operations.hpp"
#include "core/project/reconcile.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::FsOp;
using test::TempDir;

GeneratedName english(const std::string& given) {
  GeneratedName name;
  name.display = given + " Vale";
  name.culture = "en";
  name.parts.push_back({NamePartKind::Given, given, std::nullopt, "en"});
  name.parts.push_back({NamePartKind::Family, "Vale", std::nullopt, "en"});
  return name;
}

FamilyPlan three_persons() {
  FamilyPlan plan;
  plan.person.name = english("Ann");
  plan.members.push_back({FamilyRole::Father, std::nullopt, english("Bram")});
  plan.members.push_back({FamilyRole::Sibling, std::nullopt, english("Cal")});
  return plan;
}

class NewEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_project(dir_.path(), {{"manuscript/one.md", "---\nid: one\ntitle: One\n---\nWords.\n"}});
    fs_ = std::make_shared<test::FaultFs>();
    project_ = test::open_for_test_with_fs(fs_, dir_.path());
    ASSERT_TRUE(project_);
    // The templates and the characters' folder exist, as in a project under way.
    ASSERT_TRUE(codex_create(*project_, CodexKind::Character, std::nullopt, "Zed", {}, std::nullopt).ok());
    characters_ = dir_.path() / "codex/characters";
  }
  bool in_characters(const Path& path) const { return path.parent_path() == characters_; }
  void expect_store_is_a_full_pass() {
    auto guard = project_lock(*project_);
    auto full = reconcile_tree(guard->files, std::chrono::system_clock::now(), &guard->store);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(guard->store, full.value().store);
  }

  TempDir dir_;
  std::shared_ptr<test::FaultFs> fs_;
  OpenProjectPtr project_;
  Path characters_;
};

TEST_F(NewEntriesTest, TheFolderIsFlushedOnceAfterTheLastRename) {
  const std::size_t before = fs_->calls().size();
  auto made = family_create(*project_, three_persons());
  ASSERT_TRUE(made.ok()) << made.error().display();
  const auto calls = fs_->calls();
  std::vector<std::size_t> renames, flushes;
  for (std::size_t i = before; i < calls.size(); ++i) {
    if (calls[i].op == FsOp::Rename && in_characters(calls[i].path)) {
      renames.push_back(i);
      // Its temporary was written (durably, as every write_new is) just before.
      EXPECT_TRUE(std::any_of(calls.begin() + before, calls.begin() + i, [&](const test::FaultFs::Call& c) {
        return c.op == FsOp::WriteNew && c.path == calls[i].path;
      }));
    }
    if (calls[i].op == FsOp::SyncDir && calls[i].path == characters_) flushes.push_back(i);
  }
  ASSERT_EQ(renames.size(), 3u);
  ASSERT_GE(flushes.size(), 1u);
  EXPECT_GT(flushes[0], renames.back());
  // The links to the other new entries are written only once all of them are flushed.
  for (std::size_t i = before; i < calls.size(); ++i) {
    if (calls[i].op == FsOp::Exchange && in_characters(calls[i].path)) EXPECT_GT(i, flushes[0]);
  }
  expect_store_is_a_full_pass();
}

TEST_F(NewEntriesTest, AFailureMidwayKeepsTheEntriesMadeBeforeIt) {
  // The first rename puts the family's record in place, the second the first entry.
  fs_->fail_after(FsOp::Rename, EIO, 2);
  auto made = family_create(*project_, three_persons());
  ASSERT_FALSE(made.ok());
  EXPECT_TRUE(std::filesystem::exists(characters_ / "Ann Vale.md"));
  EXPECT_FALSE(std::filesystem::exists(characters_ / "Bram Vale.md"));
  EXPECT_EQ(fs_->calls_of(FsOp::SyncDir).back().path, characters_);
  {
    auto guard = project_lock(*project_);
    const auto& children = guard->store.nodes.at("codex-character").children;
    EXPECT_EQ(children.size(), 2u);  // Zed and Ann
  }
  expect_store_is_a_full_pass();
}

// What a writer killed midway left beside the files the command writes goes once
// they are written; what it left beside other files stays.
TEST_F(NewEntriesTest, StaleTemporaryFilesOfTheNewEntriesGo) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::string ended = std::to_string(child);
  const Path ann = characters_ / ("Ann Vale.md." + ended + "-1.vorin-tmp");
  const Path cal = characters_ / ("Cal Vale.md." + ended + "-4.vorin-tmp");
  const Path zed = characters_ / ("Zed.md." + ended + "-2.vorin-tmp");
  for (const Path& path : {ann, cal, zed}) test::write_file(path, "half");
  ASSERT_TRUE(family_create(*project_, three_persons()).ok());
  EXPECT_FALSE(std::filesystem::exists(ann));
  EXPECT_FALSE(std::filesystem::exists(cal));
  EXPECT_TRUE(std::filesystem::exists(zed));
  EXPECT_TRUE(std::filesystem::exists(characters_ / "Cal Vale.md"));
  expect_store_is_a_full_pass();
}

// The first entry of a kind makes its folder: the folder holding it is flushed
// too before the answer, or a crash could take the folder and the entry with it.
TEST_F(NewEntriesTest, ANewKindFolderIsFlushedIntoItsParent) {
  const std::size_t before = fs_->calls().size();
  ASSERT_TRUE(codex_create(*project_, CodexKind::Place, std::nullopt, "Harbour", {}, std::nullopt).ok());
  const auto calls = fs_->calls();
  EXPECT_TRUE(std::any_of(calls.begin() + before, calls.end(), [&](const test::FaultFs::Call& c) {
    return c.op == FsOp::SyncDir && c.path == dir_.path() / "codex";
  }));
  EXPECT_TRUE(std::any_of(calls.begin() + before, calls.end(), [&](const test::FaultFs::Call& c) {
    return c.op == FsOp::SyncDir && c.path == dir_.path() / "codex/places";
  }));
}

}  // namespace
}  // namespace vorin
