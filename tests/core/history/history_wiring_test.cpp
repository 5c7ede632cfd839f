// The history where the rest of the project meets it: the permanent delete
// from the trash asks it for a checkpoint and keeps what the version does not
// hold; the blur and close checkpoints.

#include <gtest/gtest.h>

#include "core/history/history_listing.hpp"
#include "core/history/version_making.hpp"
#include "core/trash/trash_operations.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

TEST(HistoryWiring, DeletingFromTheTrashKeepsWhatTheHistoryDoesNotHold) {
  HistoryProject p;
  p.open({{"manuscript/one.md", "---\nid: s1\ntitle: One\n---\ntext\n"},
          {"trash/Old/_folder.yaml", "id: old1\ntitle: Old\ntrashed_from: x\norder: [s2]\n"},
          {"trash/Old/s2.md", "---\nid: s2\ntitle: S\n---\ngone\n"}});
  p.touch("trash/Old/big.bin", std::string(20 * 1024 * 1024 + 1, 'b'));
  VersionDeleteHistory history(p.history());
  const auto deleted = trash_delete_or_empty(p.history(), &history, std::nullopt);
  ASSERT_TRUE(deleted.ok()) << deleted.error().display();
  ASSERT_TRUE(deleted->checkpoint.has_value());
  EXPECT_EQ(deleted->checkpoint->reason, CheckpointReason::BeforeDelete);
  ASSERT_EQ(deleted->kept.size(), 1u);
  EXPECT_TRUE(deleted->kept[0].ends_with("/Old/big.bin")) << deleted->kept[0];
  EXPECT_FALSE(std::filesystem::exists(p.root() / "trash/Old"));
  // The deleted text stays in the history.
  const auto listed = history_list(p.history(), std::nullopt);
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(listed->front().id, deleted->checkpoint->id);
  if (git_available()) EXPECT_EQ(run_in(p.root(), "git show HEAD:trash/Old/s2.md").out, "---\nid: s2\ntitle: S\n---\ngone\n");
}

TEST(HistoryWiring, BlurAndCloseCheckpoints) {
  HistoryProject p;
  p.open({{"manuscript/one.md", "---\nid: s1\n---\ntext\n"}});
  ASSERT_TRUE(checkpoint_in_background(p.history()).ok());
  auto listed = history_list(p.history(), std::nullopt).value();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].reason, CheckpointReason::Blur);

  p.touch("manuscript/one.md", "---\nid: s1\n---\nmore text\n");
  p.reopen();  // closing makes the close checkpoint
  listed = history_list(p.history(), std::nullopt).value();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].reason, CheckpointReason::Close);

  // Once the project is no longer running, the blur makes nothing.
  p.project->alive->store(false);
  p.touch("manuscript/one.md", "---\nid: s1\n---\nlast\n");
  ASSERT_TRUE(checkpoint_in_background(p.history()).ok());
  EXPECT_EQ(history_list(p.history(), std::nullopt)->size(), 2u);
}

}  // namespace
}  // namespace vorin::test
