// Removing a research file loses nothing: it is deleted only when the
// history's newest version holds it, and kept under ".vorin/kept" otherwise.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/research/research_remove.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

// Drives research_remove_with_history on a real temporary project with a scripted history behind
// it. Each table row sets what the checkpoint returns and which paths the head holds, then checks
// whether the file was deleted or moved to the kept folder, and that the returned listing no
// longer shows it. A second test covers refused paths and history errors, which must leave the
// disk alone. The fake counts checkpoints, so the tests can tell whether a removal got as far as
// asking for one.
class FakeHistory final : public DeleteHistory {
 public:
  // The defaults are successes that hold nothing: no new version was made and there is no head. An
  // error has to be set explicitly.
  Result<std::optional<Version>> version = std::optional<Version>();
  Result<std::optional<VersionPaths>> head = std::optional<VersionPaths>();
  int checkpoints = 0;
  // Research removal has a checkpoint of its own. If it called this one instead, the error would
  // fail the test.
  Result<std::optional<Version>> checkpoint_before_delete() override { return AppError::invalid("wrong reason"); }
  Result<std::optional<Version>> checkpoint_before_research_remove() override {
    ++checkpoints;
    return version;
  }
  Result<std::optional<VersionPaths>> head_version_paths() override { return head; }
};

Version checkpoint() {
  Version v;
  v.id = "v1";
  v.reason = CheckpointReason::BeforeResearchRemove;
  v.at = "2023-11-14T22:13:20Z";
  return v;
}

// The folder carries the clock's local time with dots between its parts: 22:13:20 UTC plus 3600
// seconds gives 23.13.20.
const std::string kKept = ".vorin/kept/2023-11-14 23.13.20/research/papers/";  // 1700000000 at +01:00

TEST(ResearchRemove, OnlyAFileTheHistoryHoldsIsDeleted) {
  const AppError broken = AppError::io("repo", OsError::custom("unreadable"));
  const VersionPaths held = {"research/papers/Scan.pdf", "research/other.md"};
  const VersionPaths without = {"research/other.md"};  // a 25 MB file the history leaves out
  struct Case {
    std::string name;
    bool has_history;
    Result<std::optional<Version>> version;
    Result<std::optional<VersionPaths>> head;
    bool kept;
  };
  // A new version alone does not permit deletion; the head's paths must include the file. When no
  // new version was made, an unreadable head counts as not holding it, so the file is kept and the
  // call still succeeds.
  const std::vector<Case> cases = {
      {"no history: kept", false, std::optional<Version>(), std::optional<VersionPaths>(held), true},
      {"a new version holding it: deleted", true, std::optional<Version>(checkpoint()),
       std::optional<VersionPaths>(held), false},
      {"a new version without it: kept", true, std::optional<Version>(checkpoint()),
       std::optional<VersionPaths>(without), true},
      {"no new version, the head holds it: deleted", true, std::optional<Version>(),
       std::optional<VersionPaths>(held), false},
      {"no new version, the head leaves it out: kept", true, std::optional<Version>(),
       std::optional<VersionPaths>(without), true},
      {"no new version and no head: kept", true, std::optional<Version>(), std::optional<VersionPaths>(), true},
      {"no new version, the head unreadable: kept", true, std::optional<Version>(), broken, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A Scan.pdf already sits in the kept folder of this very second, so a file kept now must take
    // the next free name, Scan-2.pdf.
    write_project(dir.path(), {{"research/other.md", "---\nid: n1\ntitle: Other\n---\n"},
                               {".vorin/kept/2023-11-14 23.13.20/research/papers/Scan.pdf", "older"}});
    std::filesystem::create_directories(dir.path() / "research/papers");
    write_file(dir.path() / "research/papers/Scan.pdf", "%PDF-");
    std::filesystem::resize_file(dir.path() / "research/papers/Scan.pdf", 25'000'000);
    auto project = open_for_test(dir.path(), std::make_shared<FixedClock>(1700000000, 3600));
    FakeHistory history;
    history.version = c.version;
    history.head = c.head;
    auto removed = research_remove_with_history(*project->history, c.has_history ? &history : nullptr, "research/papers/Scan.pdf");
    ASSERT_TRUE(removed.ok()) << removed.error().display();
    EXPECT_EQ(removed->checkpoint, c.version.value());
    EXPECT_EQ(history.checkpoints, c.has_history ? 1 : 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "research/papers/Scan.pdf"));
    const std::vector<std::string> kept =
        c.kept ? std::vector<std::string>{kKept + "Scan-2.pdf"} : std::vector<std::string>{};
    EXPECT_EQ(removed->kept, kept);
    // The older kept file has 5 bytes, so the size shows that the large file arrived whole and
    // under the new name.
    if (c.kept) EXPECT_EQ(std::filesystem::file_size(dir.path() / kept.front()), 25'000'000u);
    ASSERT_EQ(removed->listing.items.size(), 1u);
    EXPECT_EQ(removed->listing.items.front().path, "research/other.md");
  }
}

TEST(ResearchRemove, RefusalsAndFailuresChangeNothing) {
  const AppError broken = AppError::io("repo", OsError::custom("unreadable"));
  TempDir dir;
  write_project(dir.path(), {{"research/a.pdf", "%PDF-"}, {"manuscript/x.md", "---\nid: x1\n---\n"}});
  auto project = open_for_test(dir.path());
  FakeHistory history;
  EXPECT_EQ(research_remove_with_history(*project->history, &history, "manuscript/x.md").error().display(),
            "invalid request: manuscript/x.md is not a research file");
  // The path starts with research/ but climbs out again, so comparing the prefix alone would
  // accept it.
  EXPECT_EQ(research_remove_with_history(*project->history, &history, "research/../vorin.yaml").error().kind(), ErrorKind::Invalid);
  EXPECT_EQ(research_remove_with_history(*project->history, &history, "research/none.pdf").error().kind(), ErrorKind::NotFound);
  // The three refusals come before the checkpoint, so a bad request makes no version.
  EXPECT_EQ(history.checkpoints, 0);
  history.version = broken;
  EXPECT_EQ(research_remove_with_history(*project->history, &history, "research/a.pdf").error(), broken);
  // With a new version made, an unreadable head is an error, unlike the table's last row, where no
  // version was made and the file was kept.
  history.version = std::optional<Version>(checkpoint());
  history.head = broken;
  EXPECT_EQ(research_remove_with_history(*project->history, &history, "research/a.pdf").error(), broken);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "research/a.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / ".vorin/kept"));
}

}  // namespace
}  // namespace vorin::test
