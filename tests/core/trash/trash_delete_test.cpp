// Deleting from the trash with and without a history: which files are
// removed and which are kept under ".vorin/kept", and what stops the delete.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/trash/trash_operations.hpp"
#include "core/trash/trash_paths.hpp"
#include "support/fault_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

// Stands in for the project's history with fixed answers. A test sets `version` and `head` before
// the delete; left alone, they mean success with no new version and no head. Both checkpoint calls
// give the same `version`.
class FakeHistory final : public DeleteHistory {
 public:
  Result<std::optional<Version>> version = std::optional<Version>();
  Result<std::optional<VersionPaths>> head = std::optional<VersionPaths>();
  Result<std::optional<Version>> checkpoint_before_delete() override { return version; }
  Result<std::optional<Version>> checkpoint_before_research_remove() override { return version; }
  Result<std::optional<VersionPaths>> head_version_paths() override { return head; }
};

// A trashed folder with two documents. `order` names ids, not files, and the results below report
// the ids `old1`, `s1` and `big1` while the paths use `big.md`.
const FileList kTrashedFolder = {
    {"trash/Old/_folder.yaml", "id: old1\ntitle: Old\ntrashed_from: x\norder: [s1, big1]\n"},
    {"trash/Old/s1.md", "---\nid: s1\ntitle: S\n---\ntext\n"},
    {"trash/Old/big.md", "---\nid: big1\ntitle: Big\n---\nlarge\n"},
};
// Leaves out `big.md`, the one file that could not be brought back from this history.
const VersionPaths kHeld = {"trash/Old/_folder.yaml", "trash/Old/s1.md"};
const std::string kKept = ".vorin/kept/2023-11-14 23.13.20/";  // 1700000000 at +01:00

// `at` is the same instant as the tests' fixed clock, written in UTC: 22:13:20 here, against
// 23.13.20 in the kept folder's name, which uses the local offset of 3600 seconds.
Version checkpoint() {
  Version v;
  v.id = "v1";
  v.reason = CheckpointReason::BeforeDelete;
  v.at = "2023-11-14T22:13:20Z";
  return v;
}

TEST(TrashDelete, FilesTheHistoryDoesNotHoldAreKept) {
  struct Case {
    std::string name;
    bool has_history;
    Result<std::optional<Version>> version;
    Result<std::optional<VersionPaths>> head;
    std::vector<std::string> kept;  // below the kept folder
  };
  const AppError broken = AppError::io("repo", OsError::custom("unreadable"));
  // With a history, a file is removed outright only if the version's list names it; anything else
  // moves to the kept folder. If no new version was made and the head is absent or unreadable, no
  // file is known to be held, so all three are kept. Without a history at all, nothing is kept.
  const std::vector<Case> cases = {
      {"no history: every file removed", false, std::optional<Version>(), std::optional<VersionPaths>(), {}},
      {"a new version and its list", true, std::optional<Version>(checkpoint()), std::optional<VersionPaths>(kHeld),
       {"Old/big.md"}},
      {"no new version: the head's list", true, std::optional<Version>(), std::optional<VersionPaths>(kHeld),
       {"Old/big.md"}},
      {"no new version and no head: all kept", true, std::optional<Version>(), std::optional<VersionPaths>(),
       {"Old/big.md", "Old/s1.md", "Old/_folder.yaml"}},
      {"no new version, head unreadable: all kept", true, std::optional<Version>(), broken,
       {"Old/big.md", "Old/s1.md", "Old/_folder.yaml"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_project(dir.path(), kTrashedFolder);
    auto project = open_for_test(dir.path(), std::make_shared<FixedClock>(1700000000, 3600));
    FakeHistory history;
    history.version = c.version;
    history.head = c.head;
    // A null history means the project has none, and no id means the whole trash is emptied.
    auto deleted = trash_delete_or_empty(*project->history, c.has_history ? &history : nullptr, std::nullopt);
    ASSERT_TRUE(deleted.ok()) << deleted.error().display();
    EXPECT_EQ(deleted->removed, (std::vector<std::string>{"old1", "s1", "big1"}));
    // `version` holds a success in each of these cases, so `value()` is valid; the failing ones
    // have a test of their own.
    EXPECT_EQ(deleted->checkpoint, c.version.value());
    std::vector<std::string> kept;
    for (const auto& rel : c.kept) kept.push_back(kKept + rel);
    EXPECT_EQ(deleted->kept, kept);
    // The folder goes in each case, since kept files are moved out of the trash, not copied.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "trash/Old"));
    for (const auto& rel : kept) EXPECT_TRUE(std::filesystem::exists(dir.path() / rel)) << rel;
  }
}

TEST(TrashDelete, PicturesOnlyTheDeletedDocumentsUsedAreNamed) {
  TempDir dir;
  // `face.png` is used through the `portrait` field and `only.png` through a link, both by the
  // deleted document alone. `shared.png` is still used in the manuscript, and `missing.png` has no
  // file, so neither is named. The field gives a path from the project's root, the links one
  // relative to the document.
  write_project(dir.path(), {
                                {"trash/gone.md", "---\nid: gone1\ntitle: Gone\nportrait: _assets/face.png\n---\n"
                                                  "![a](../_assets/only.png) ![b](../_assets/shared.png) "
                                                  "![c](../_assets/missing.png)\n"},
                                {"manuscript/kept.md", "---\nid: kept1\ntitle: Kept\n---\n![b](../_assets/shared.png)\n"},
                                {"_assets/only.png", "png"},
                                {"_assets/shared.png", "png"},
                                {"_assets/face.png", "png"},
                            });
  auto project = open_for_test(dir.path(), std::make_shared<FixedClock>(1700000000, 3600));
  auto deleted = trash_delete_or_empty(*project->history, nullptr, std::string("gone1"));
  ASSERT_TRUE(deleted.ok()) << deleted.error().display();
  std::vector<std::string> unused = deleted->unused_assets;
  // Sorted first, so the test doesn't depend on the order in which the pictures are reported.
  std::sort(unused.begin(), unused.end());
  EXPECT_EQ(unused, (std::vector<std::string>{"_assets/face.png", "_assets/only.png"}));
}

TEST(TrashDelete, AHistoryFailureDeletesNothing) {
  const AppError broken = AppError::io("repo", OsError::custom("unreadable"));
  struct Case {
    std::string name;
    Result<std::optional<Version>> version;
    Result<std::optional<VersionPaths>> head;
  };
  // Here an unreadable list stops the delete, because a new version was just made and should have
  // one. In the table above the same error without a new version only means that all files are
  // kept.
  const std::vector<Case> cases = {
      {"the version request fails", broken, std::optional<VersionPaths>(kHeld)},
      {"the new version's list does not read", std::optional<Version>(checkpoint()), broken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_project(dir.path(), kTrashedFolder);
    auto project = open_for_test(dir.path());
    FakeHistory history;
    history.version = c.version;
    history.head = c.head;
    auto deleted = trash_delete_or_empty(*project->history, &history, std::string("old1"));
    ASSERT_FALSE(deleted.ok());
    EXPECT_EQ(deleted.error(), broken);
    // `big.md` is in no list, so it would have been the one to move; finding it in place shows
    // that nothing was moved either.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "trash/Old/big.md"));
  }
}

TEST(TrashDelete, ADeleteStoppedMidwaySaysWhatItRemoved) {
  struct Case {
    std::string name;
    std::function<void(FaultFs&)> arm;
    std::size_t files_left;  // of the three in the trashed folder
    std::string message;     // the start of the error's text
  };
  // In the second case the hook runs just before the first removal and sets the failure for the
  // one after it, so one file goes and two stay. The error then says how many were removed and
  // where it stopped. When the first removal fails, nothing has changed and the plain error comes
  // back.
  const std::vector<Case> cases = {
      {"the first removal fails: nothing changed", [](FaultFs& f) { f.fail(FsOp::RemoveFile, EACCES); }, 3,
       "i/o error at "},
      {"the second removal fails",
       [](FaultFs& f) { f.before_next(FsOp::RemoveFile, [&f] { f.fail(FsOp::RemoveFile, EACCES); }); }, 2,
       "the trash was emptied in part: 1 removed; stopped at trash/Old: i/o error at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_project(dir.path(), kTrashedFolder);
    auto fault = std::make_shared<FaultFs>();
    auto project = open_for_test_with_fs(fault, dir.path(), std::make_shared<FixedClock>(1700000000, 3600));
    ASSERT_TRUE(project);
    // Armed only once the project is open, so the fault can't hit anything that opening it does.
    c.arm(*fault);
    auto deleted = trash_delete_or_empty(*project->history, nullptr, std::nullopt);
    ASSERT_FALSE(deleted.ok());
    EXPECT_TRUE(deleted.error().display().starts_with(c.message)) << deleted.error().display();
    std::size_t left = 0;
    for (const auto& [rel, text] : kTrashedFolder) left += std::filesystem::exists(dir.path() / rel) ? 1 : 0;
    EXPECT_EQ(left, c.files_left);
  }
}

TEST(TrashPaths, OnlyPathsBelowTheTrashMayBeDeleted) {
  // The path must name something below the folder: `trash` and `trash/` themselves are refused.
  // `trashy/a.md` shows that the whole first part has to match, not just its letters, and a path
  // with `..` is refused even though it starts with `trash/`.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"trash/a.md", true},       {"trash/Part/x.md", true}, {"trash", false},
      {"trash/", false},          {"trash/../vorin.yaml", false}, {"manuscript/a.md", false},
      {"trashy/a.md", false},     {"trash/a/../../b", false},
  };
  for (const auto& [path, ok] : cases) {
    const Status checked = check_trash_path(path);
    EXPECT_EQ(checked.ok(), ok) << path;
    if (!ok) {
      EXPECT_EQ(checked.error(), AppError::invalid(path + " is not in the trash folder"));
    }
  }
}

TEST(TrashPaths, KeptPlaces) {
  struct Case {
    std::string path;
    std::string folder, stem, extension;
  };
  // The leading `trash` is replaced by the given folder and deeper folders stay. The name is split
  // at its last dot, so `notes.tar.gz` gives `notes.tar` and `.gz`; a dot at the very start
  // doesn't begin an extension, which leaves `.hidden` whole.
  const std::vector<Case> cases = {
      {"trash/Part 1/scene.md", "K/Part 1", "scene", ".md"},
      {"trash/a.md", "K", "a", ".md"},
      {"trash/P/.hidden", "K/P", ".hidden", ""},
      {"trash/P/notes.tar.gz", "K/P", "notes.tar", ".gz"},
  };
  for (const Case& c : cases) {
    const KeptPlace place = kept_place(c.path, "K");
    EXPECT_EQ(place.folder, c.folder) << c.path;
    EXPECT_EQ(place.stem, c.stem) << c.path;
    EXPECT_EQ(place.extension, c.extension) << c.path;
  }
  // Each part of the time is padded to two digits, with dots between them: 9:05:07 becomes
  // `09.05.07`.
  EXPECT_EQ(kept_folder_for(DateTime{1740906307, 0, 0}), ".vorin/kept/2025-03-02 09.05.07");
  // `_folder.yaml` goes last, so a delete stopped midway still leaves the folder's own record
  // beside the files that remain.
  EXPECT_EQ(delete_order({"_folder.yaml", "a.md", "b"}), (std::vector<std::string>{"a.md", "b", "_folder.yaml"}));
}

}  // namespace
}  // namespace vorin::test
