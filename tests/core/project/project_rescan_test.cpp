// The rescan driver on an open project: change records, the pending flag and
// the tree generation.

#include "core/project/project_rescan.hpp"

#include <gtest/gtest.h>

#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::TempDir;
using test::write_file;

TEST(ProjectRescan, OutsideChangesBecomeRecords) {
  TempDir dir;
  test::write_project(dir.path(), {{"manuscript/a.md", "---\nid: doca\n---\nOne.\n"},
                                   {"manuscript/b.md", "---\nid: docb\n---\nTwo.\n"}});
  auto project = test::open_for_test(dir.path());
  auto guard = project_lock(*project);
  EXPECT_TRUE(project_rescan_and_diff(*guard).empty());

  write_file(dir / "manuscript/a.md", "---\nid: doca\n---\nOne more.\n");
  std::filesystem::remove(dir / "manuscript/b.md");
  write_file(dir / "manuscript/c.md", "New.\n");
  // Written a while ago: a file still being written gets its id later.
  std::filesystem::last_write_time(dir / "manuscript/c.md",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
  auto changes = project_rescan_and_diff(*guard);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0], ExternalChange(DocModified{"doca", guard->store.nodes.at("doca").doc()->hash}));
  EXPECT_EQ(changes[1], ExternalChange(DocRemoved{"docb"}));
  EXPECT_EQ(changes[2], ExternalChange(TreeChanged{}));
  EXPECT_EQ(external_change_event(changes[1]).payload, "{\"kind\":\"doc_removed\",\"id\":\"docb\"}");
  EXPECT_EQ(guard->tree_generation, 2u);
  EXPECT_FALSE(guard->rescan_pending);
  EXPECT_EQ(test::read_file(dir / "manuscript/c.md").substr(0, 8), "---\nid: ");

  // Without the manuscript every pass fails and the last view stays.
  std::filesystem::remove_all(dir / "manuscript");
  NodeStore before = guard->store;
  EXPECT_TRUE(project_rescan_and_diff(*guard).empty());
  EXPECT_TRUE(guard->rescan_pending);
  EXPECT_EQ(guard->store, before);
  EXPECT_EQ(guard->tree_generation, 2u);
  EXPECT_TRUE(project_poll_changes(*guard).empty());
}

TEST(ProjectRescan, LookupRescansWhilePending) {
  TempDir dir;
  test::write_project(dir.path(), {});
  auto project = test::open_for_test(dir.path());
  auto guard = project_lock(*project);
  write_file(dir / "manuscript/late.md", "---\nid: late1\n---\n");
  EXPECT_FALSE(project_find_node(*guard, "late1").ok());
  guard->rescan_pending = true;
  ASSERT_TRUE(project_find_node(*guard, "late1").ok());
  EXPECT_EQ(project_find_node(*guard, "late1").value()->path, "manuscript/late.md");
}

}  // namespace
}  // namespace vorin
