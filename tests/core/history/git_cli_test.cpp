// The real git command line reads what the history writes: a clean fsck, the
// messages with their trailers in the log, annotated snapshot tags.

#include <gtest/gtest.h>

#include "core/history/version_making.hpp"
#include "support/history_fixture.hpp"

namespace vorin::test {
namespace {

TEST(GitCli, ReadsWhatTheHistoryWrites) {
  if (!git_available()) GTEST_SKIP() << "git is not installed";
  HistoryProject p;
  p.open({{"manuscript/one.md", "---\nid: s1\ntitle: One\n---\nsome words here\n"}});
  {
    // The device is set before the first checkpoint, so both versions carry it. The guard ends
    // with this block, before the calls that follow use the history.
    HistoryGuard guard(p.history());
    p.history().device = "desk top";
  }
  ASSERT_TRUE(history_checkpoint(p.history(), CheckpointReason::Idle).value().has_value());
  p.touch("manuscript/one.md", "---\nid: s1\ntitle: One\n---\nfewer words\n");
  ASSERT_TRUE(history_snapshot(p.history(), std::string("Draft one")).ok());

  // Status 0 from the strict check means git finds nothing wrong in the objects or their links.
  EXPECT_EQ(run_in(p.root(), "git fsck --strict --no-progress").status, 0);
  // Empty output means that the index, the last commit and the files agree, with no untracked file
  // left over.
  EXPECT_EQ(run_in(p.root(), "git status --porcelain").out, "");
  // The newest version comes first. Counts leave out the front matter and white space: "some words
  // here" is 3 words and 4 + 5 + 4 = 13 characters.
  const auto log = run_in(p.root(), "git log --format='%an <%ae>%n%B--'");
  EXPECT_EQ(log.out,
            "vorin <desk top@device.invalid>\nSnapshot: Draft one\n\nVorin-Kind: snapshot\nVorin-Device: desk top\n"
            "Vorin-Words: 2\nVorin-Chars: 10\nVorin-Title: Draft one\n--\n"
            "vorin <desk top@device.invalid>\nCheckpoint (idle)\n\nVorin-Kind: checkpoint\nVorin-Reason: idle\n"
            "Vorin-Device: desk top\nVorin-Words: 3\nVorin-Chars: 13\n--\n");
  const auto trailers = run_in(p.root(), "git log -1 --format='%(trailers:key=Vorin-Kind,valueonly)'");
  EXPECT_EQ(trailers.out, "snapshot\n\n");
  // An annotated tag is an object of its own; a lightweight one would answer "commit" here.
  EXPECT_EQ(run_in(p.root(), "git cat-file -t snap/2023-11-14-2213").out, "tag\n");
  EXPECT_EQ(run_in(p.root(), "git tag -l --format='%(contents)' snap/2023-11-14-2213").out, "Draft one\n");
  EXPECT_EQ(run_in(p.root(), "git branch --show-current").out, "main\n");
}

}  // namespace
}  // namespace vorin::test
