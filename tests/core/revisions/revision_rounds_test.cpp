// Revision rounds on disk: listing, creating with baselines, the state cache,
// and removal that never reaches past a link.

#include <gtest/gtest.h>

#include "core/revisions/revision_rounds.hpp"
#include "core/revisions/round_file.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

namespace fs = std::filesystem;


// Runs revision rounds against temporary project folders: files are laid out first, the project is
// opened and locked, and then rounds are loaded, started or removed through the locked state. A
// round counts only once its folder holds a round file that agrees with the folder's number, and
// most checks follow from that: which rounds are listed, which are reported as unreadable, and
// which number the next one takes. The fixed clock makes the start time predictable. Other tests
// stop a creation halfway, place links to an outside folder, and watch which cached states survive
// a changed round file.
std::string round_file(std::uint32_t n, std::string started = "2025-03-04T10:20:30+07:00") {
  return "round: " + std::to_string(n) + "\nstarted: " + started + "\ndocs: 0\n";
}

class RevisionRounds : public ::testing::Test {
 protected:
  // The files must be on disk before the project opens. A test that needs another file system
  // writes and opens by itself instead of calling this.
  void open(const FileList& files) {
    write_project(dir_.path(), files);
    project_ = open_for_test(dir_.path(), clock_);
  }
  fs::path at(const std::string& rel) const { return dir_.path() / rel; }
  std::vector<std::uint32_t> listed() {
    ProjectGuard state = project_lock(*project_);
    auto status = revision_rounds_load(state->files);
    EXPECT_TRUE(status.ok()) << status.error().display();
    std::vector<std::uint32_t> numbers;
    for (const auto& round : status.value().rounds) numbers.push_back(round.n);
    return numbers;
  }
  // Members are destroyed in reverse order, so project_ lets go of the project before dir_ is
  // destroyed. Keep dir_ declared first.
  TempDir dir_;
  std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(1741058430, 7 * 3600);
  OpenProjectPtr project_;
};

TEST_F(RevisionRounds, ListingShowsOnlyRoundsWhoseFolderAndFileAgree) {
  // r3 names round 4, r5 lacks docs, r6 has a blank start and r7 repeats a key, so these four are
  // reported as unreadable. r03 is no valid folder name, r8 has no round file and r9 is not a
  // folder, so they are passed over without a report. In r2 the spaces around the plain value and
  // the extra key do no harm.
  open({{".vorin/revisions/r1/round.yaml", round_file(1)},
        {".vorin/revisions/r2/round.yaml", "round: 2\nstarted:   2025-03-04T10:20:30+07:00  \ndocs: 1\nextra: 1\n"},
        {".vorin/revisions/r3/round.yaml", round_file(4)},
        {".vorin/revisions/r03/round.yaml", round_file(3)},
        {".vorin/revisions/r5/round.yaml", "round: 5\nstarted: x\n"},
        {".vorin/revisions/r6/round.yaml", "round: 6\nstarted: \"  \"\ndocs: 0\n"},
        {".vorin/revisions/r7/round.yaml", "round: 7\nround: 7\nstarted: x\ndocs: 0\n"},
        {".vorin/revisions/r8/notes.md", "no round file"},
        {".vorin/revisions/r10/round.yaml", round_file(10)},
        {".vorin/revisions/r9", "a file"}});
  ProjectGuard state = project_lock(*project_);
  const auto status = revision_rounds_load(state->files);
  ASSERT_TRUE(status.ok());
  // Rounds are ordered by number, not by name: as text, r10 would come before r2. The current
  // round is the highest one listed.
  EXPECT_EQ(status.value(), (RevisionStatus{{{1, "2025-03-04T10:20:30+07:00", 0}, {2, "2025-03-04T10:20:30+07:00", 1},
                                             {10, "2025-03-04T10:20:30+07:00", 0}},
                                            10u,
                                            {3, 5, 6, 7}}));
}

// A round whose round file was damaged keeps its number and its baselines: the
// next round takes the number after it, and it is reported, never written over.
TEST_F(RevisionRounds, AnUnreadableRoundIsReportedAndNeverWrittenOver) {
  // Each text sits in folder r1. The one naming round 4 must not push the numbering on: the next
  // round is 2, not 5.
  struct Case {
    const char* what;
    std::string round_file;
  };
  const Case cases[] = {
      {"not YAML", "round: [1\n"},
      {"another round's number", round_file(4)},
      {"a blank start", "round: 1\nstarted: \"\"\ndocs: 1\n"},
      {"not UTF-8", "round: 1\nstarted: \xff\ndocs: 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case needs a fresh project, because the round 2 it starts would otherwise still be
    // there for the next case.
    TempDir dir;
    write_project(dir.path(), {{"manuscript/a.md", "---\nid: aaa\n---\nNew body.\n"},
                               {".vorin/revisions/r1/round.yaml", c.round_file},
                               {".vorin/revisions/r1/aaa.md", "Old baseline.\n"}});
    OpenProjectPtr project = open_for_test(dir.path(), clock_);
    ProjectGuard state = project_lock(*project);
    // An unreadable round is never the current one, so with r1 damaged there is no current round
    // at all.
    EXPECT_EQ(revision_rounds_load(state->files).value(), (RevisionStatus{{}, std::nullopt, {1}}));
    const auto status = start_revision_round(*state);
    ASSERT_TRUE(status.ok()) << status.error().display();
    EXPECT_EQ(status.value(), (RevisionStatus{{{2, "2025-03-04T10:20:30+07:00", 1}}, 2u, {1}}));
    EXPECT_EQ(read_file(dir.path() / ".vorin/revisions/r1/round.yaml"), c.round_file);
    EXPECT_EQ(read_file(dir.path() / ".vorin/revisions/r1/aaa.md"), "Old baseline.\n");
    EXPECT_EQ(read_file(dir.path() / ".vorin/revisions/r2/aaa.md"), "New body.\n");
  }
}

TEST_F(RevisionRounds, NoFolderNoRounds) {
  open({});
  ProjectGuard state = project_lock(*project_);
  // A missing revisions folder is an empty status, not an error.
  EXPECT_EQ(revision_rounds_load(state->files).value(), RevisionStatus{});
}

TEST_F(RevisionRounds, CreatingKeepsTheBodiesOfTheManuscript) {
  // r2 has baselines but no round file, as after an interrupted creation, so its number is still
  // free and the new round takes it.
  open({{"manuscript/a.md", "---\nid: aaa\ntitle: A\n---\nFirst body.\n"},
        {"manuscript/b.md", "---\nid: bbb\n---\nSecond body.\n"},
        {".vorin/revisions/r1/round.yaml", round_file(1)},
        {".vorin/revisions/r2/stale.md", "left over"},
        {".vorin/revisions/r2/aaa.md", "old baseline"}});
  ProjectGuard state = project_lock(*project_);
  const auto status = start_revision_round(*state);
  ASSERT_TRUE(status.ok()) << status.error().display();
  EXPECT_EQ(status.value().current, 2u);
  // The leftover folder is emptied first. Otherwise stale.md would remain among the new round's
  // files.
  EXPECT_EQ(list_tree(at(".vorin/revisions/r2")), (std::vector<std::string>{"aaa.md", "bbb.md", "round.yaml"}));
  EXPECT_EQ(read_file(at(".vorin/revisions/r2/aaa.md")), "First body.\n");
  EXPECT_EQ(read_file(at(".vorin/revisions/r2/round.yaml")), "round: 2\nstarted: 2025-03-04T10:20:30+07:00\ndocs: 2\n");
  // The program's own writes.
  EXPECT_TRUE(is_own_write(state->files.own_writes, *state->files.fs, at(".vorin/revisions/r2/round.yaml")));
}

TEST_F(RevisionRounds, CreationStoppedBeforeTheRoundFileStaysUnlistedAndIsRetried) {
  write_project(dir_.path(), {{".vorin/revisions/r1/stray.md", "stray"}});
  auto fault = std::make_shared<FaultFs>();
  project_ = open_for_test_with_fs(fault, dir_.path(), clock_);
  ProjectGuard state = project_lock(*project_);
  // The injected failure hits one rename only, so the second attempt below goes through.
  fault->fail(FsOp::Rename, EIO);
  EXPECT_FALSE(start_revision_round(*state).ok());
  EXPECT_FALSE(fs::exists(at(".vorin/revisions/r1/round.yaml")));
  // A folder without a round file is neither listed nor reported as unreadable, which leaves
  // number 1 free for the retry.
  EXPECT_EQ(revision_rounds_load(state->files).value(), RevisionStatus{});
  const auto retried = start_revision_round(*state);
  ASSERT_TRUE(retried.ok()) << retried.error().display();
  EXPECT_EQ(retried.value().current, 1u);
  // The manuscript has no documents here, so the round file is all that may remain; stray.md must
  // be gone.
  EXPECT_EQ(list_tree(at(".vorin/revisions/r1")), (std::vector<std::string>{"round.yaml"}));
}

TEST_F(RevisionRounds, LinksAreRemovedNeverFollowed) {
  TempDir outside;
  write_project(outside.path(), {{"keep.md", "outside words"}});
  open({{".vorin/revisions/r1/round.yaml", round_file(1)}, {"manuscript/a.md", "---\nid: aaa\n---\nBody.\n"}});
  fs::create_directories(at(".vorin/revisions"));
  fs::create_symlink(outside.path() / "keep.md", at(".vorin/revisions/r1/link.md"));
  // A leftover round folder that is a link to a folder outside.
  fs::create_directory_symlink(outside.path(), at(".vorin/revisions/r2"));
  ProjectGuard state = project_lock(*project_);
  ASSERT_TRUE(remove_revision_files(state->files, ".vorin/revisions/r1/link.md").ok());
  // symlink_status looks at the link itself. A plain exists on the path would follow it and also
  // answer false for a link left dangling.
  EXPECT_FALSE(fs::exists(fs::symlink_status(at(".vorin/revisions/r1/link.md"))));
  const auto before = list_tree(outside.path());

  const auto status = start_revision_round(*state);
  ASSERT_TRUE(status.ok()) << status.error().display();
  EXPECT_EQ(status.value().current, 2u);
  // The link is replaced by a real folder. Writing through it would have put aaa.md and round.yaml
  // into the outside folder.
  EXPECT_FALSE(fs::is_symlink(at(".vorin/revisions/r2")));
  EXPECT_EQ(list_tree(at(".vorin/revisions/r2")), (std::vector<std::string>{"aaa.md", "round.yaml"}));
  EXPECT_EQ(list_tree(outside.path()), before);
  EXPECT_EQ(read_file(outside.path() / "keep.md"), "outside words");

  // Removing the whole revisions tree through a link inside leaves the outside alone.
  fs::create_directory_symlink(outside.path(), at(".vorin/revisions/r1/inner"));
  ASSERT_TRUE(revision_file_remove(state->files, ".vorin/revisions/r1").ok());
  EXPECT_FALSE(fs::exists(at(".vorin/revisions/r1")));
  EXPECT_EQ(list_tree(outside.path()), before);
}

TEST_F(RevisionRounds, RemovalStaysInsideTheRevisionsFolder) {
  open({{"manuscript/a.md", "---\nid: aaa\n---\nBody.\n"}});
  ProjectGuard state = project_lock(*project_);
  // The three paths lie plainly outside, start with the right prefix but climb out through "..",
  // and name the revisions folder itself, which may not be removed whole.
  for (const char* path : {"manuscript/a.md", ".vorin/revisions/../../manuscript/a.md", ".vorin/revisions"}) {
    const Status removed = remove_revision_files(state->files, path);
    ASSERT_FALSE(removed.ok()) << path;
    EXPECT_NE(removed.error().display().find("revision removal outside .vorin/revisions/: "), std::string::npos);
  }
  // Two of the refused paths lead to this file, so one check covers both.
  EXPECT_TRUE(fs::exists(at("manuscript/a.md")));
}

TEST_F(RevisionRounds, StatesOfTheLastFourRoundsAreCachedByTheirRoundFiles) {
  FileList files = {{"manuscript/a.md", "---\nid: aaa\n---\nBody.\n"}};
  for (std::uint32_t n = 1; n <= 6; ++n) {
    files.push_back({".vorin/revisions/r" + std::to_string(n) + "/round.yaml", round_file(n)});
    files.push_back({".vorin/revisions/r" + std::to_string(n) + "/aaa.md", "Round " + std::to_string(n) + ".\n"});
  }
  // None of these names is a baseline name, so r6 must still yield one baseline, and their text
  // must not enter its paragraphs.
  for (const char* name : {"notes.txt", ".x.md", "a b.md", "abc.md.vorin-tmp", "abc.sync-conflict-20240501-101500-ABCD123.md"})
    files.push_back({std::string(".vorin/revisions/r6/") + name, "Not a baseline.\n"});
  open(files);
  ProjectGuard state = project_lock(*project_);
  const auto first = revision_state_load(*state);
  ASSERT_TRUE(first.ok()) << first.error().display();
  ASSERT_EQ(first.value().size(), 4u);
  // Of six rounds the last four are loaded, oldest first: index 0 is round 3 and index 3 is round
  // 6.
  EXPECT_EQ(first.value().front()->round, 3u);
  EXPECT_EQ(round_states_of(*state).size(), 4u);
  const auto& last = *first.value().back();
  EXPECT_EQ(last.baselines.size(), 1u);
  EXPECT_EQ(last.baselines.at("aaa").text, "Round 6.\n");
  // Paragraphs are stored without their line break, while the baseline text keeps it.
  EXPECT_TRUE(last.paragraphs.contains("Round 6."));
  EXPECT_FALSE(last.paragraphs.contains("Not a baseline."));

  // Only the start day changes; the baseline and the length of the round file stay the same. That
  // alone must make round 5's state be built anew.
  write_file(at(".vorin/revisions/r5/round.yaml"), round_file(5, "2025-03-05T10:20:30+07:00"));
  const auto second = revision_state_load(*state);
  ASSERT_TRUE(second.ok());
  // Comparing the elements shows whether a cached state was reused: rounds 3 and 6 are the same as
  // before, and index 2, round 5, is not.
  EXPECT_EQ(second.value()[0], first.value()[0]);
  EXPECT_NE(second.value()[2], first.value()[2]);
  EXPECT_EQ(second.value()[3], first.value()[3]);
}

}  // namespace
}  // namespace vorin::test
