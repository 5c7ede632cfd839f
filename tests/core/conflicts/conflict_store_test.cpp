/*
 * Checks how sync conflict copies are moved out of the project tree into the store under
 * .vorin/conflicts, and how that store is listed again. Each test lays out files in a temporary
 * folder, moves copies with a fixed scan time, then reads the stored bytes, the sidecars and the
 * log. The listing tests join what the store holds with a list of project nodes, which supplies
 * current paths and titles. Failures come from an injected file system or from broken files
 * written straight into the store.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "core/conflicts/conflict_copies.hpp"
#include "core/conflicts/conflict_listing.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "core/conflicts/resolve_progress.hpp"
#include "core/conflicts/sidecar.hpp"
#include "core/values/content_hash.hpp"
#include "support/fault_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kScan = 1714558500;  // 2024-05-01T10:15:00Z
const std::string kStore = ".vorin/conflicts/";

// The scan time is fixed, so the names of stored copies can be spelled out in full: original stem,
// source, seconds, "theirs", extension.
class ConflictStore : public testing::Test {
 protected:
  // Chapter 3.md with id d1 is the original that most copies here belong to, and the folder id f1
  // is what their sidecars name as parent.
  void SetUp() override {
    fault = std::make_shared<test::FaultFs>();
    files = project_files_new(fault, dir.path());
    put("manuscript/_folder.yaml", "id: f1\norder: [d1]\n");
    put("manuscript/Chapter 3.md", "---\nid: d1\n---\nmine\n");
  }
  // Makes the parent folders first, so a test can place files in the store before any move has
  // created it.
  void put(const std::string& rel, const std::string& bytes) {
    fs::create_directories((dir / rel).parent_path());
    test::write_file(dir / rel, bytes);
  }
  std::string get(const std::string& rel) { return test::read_file(dir / rel); }
  // Replaces `log` on each call with what this one move wrote to stderr. Googletest allows a
  // single stderr capture at a time, so do not call this inside another one.
  std::vector<std::string> store(const std::vector<std::string>& paths, ConflictContext context = {"p1", false}) {
    testing::internal::CaptureStderr();
    auto moved = store_conflict_copies(files, paths, kScan, context);
    log = testing::internal::GetCapturedStderr();
    return moved;
  }
  // Does not capture stderr itself, which lets a test wrap its own capture around the call. The
  // offset of 7200 seconds is two hours east of UTC and shows in dates that are worked out from a
  // file name.
  std::vector<ConflictInfo> listing(const ConflictNodes& nodes) {
    auto listed = load_conflict_state(files, nodes, 7200);
    EXPECT_TRUE(listed.ok()) << (listed.ok() ? "" : listed.error().display());
    return listed.ok() ? listed.value() : std::vector<ConflictInfo>{};
  }

  test::TempDir dir;
  std::shared_ptr<test::FaultFs> fault;
  ProjectFiles files;
  std::string log;
  // The title differs from the file name on purpose: a listing that says "Chapter Three" must have
  // taken it from the node.
  const ConflictNodes nodes = {{"d1", "manuscript/Chapter 3.md", false, "Chapter Three"},
                               {"f1", "manuscript", true, "Manuscript"}};
};

TEST_F(ConflictStore, CopiesMoveIntactWithSidecars) {
  const std::string theirs = "---\nid: d1\n---\ntheirs\n";
  put("manuscript/Chapter 3 (Laptop's conflicted copy 2024-05-01).md", theirs);
  put("manuscript/Chapter 3.sync-conflict-20240501-101500-ABCD123.md", "second");
  put("top.sync-conflict-20240501-101500.txt", "plain");
  put(".obsidian/a.sync-conflict-20240501-101500.md", "hidden");
  put("manuscript/Chapter 4.md", "---\nid: d4\n---\n");

  // Of the six paths three come back, in the order given. The one in a hidden folder, the one with
  // an ordinary name and the one that does not exist are passed over without stopping the rest.
  auto moved = store({"manuscript/Chapter 3 (Laptop's conflicted copy 2024-05-01).md",
                      "manuscript/Chapter 3.sync-conflict-20240501-101500-ABCD123.md",
                      "top.sync-conflict-20240501-101500.txt", ".obsidian/a.sync-conflict-20240501-101500.md",
                      "manuscript/Chapter 4.md", "missing.sync-conflict-20240501-101500.md"});
  EXPECT_EQ(moved, (std::vector<std::string>{"manuscript/Chapter 3 (Laptop's conflicted copy 2024-05-01).md",
                                             "manuscript/Chapter 3.sync-conflict-20240501-101500-ABCD123.md",
                                             "top.sync-conflict-20240501-101500.txt"}));
  EXPECT_EQ(get(kStore + "Chapter 3.dropbox.1714558500.theirs.md"), theirs);
  EXPECT_EQ(get(kStore + "Chapter 3.syncthing.1714558500.theirs.md"), "second");
  EXPECT_EQ(get(kStore + "top.syncthing.1714558500.theirs.txt"), "plain");
  EXPECT_EQ(get("manuscript/Chapter 3.md"), "---\nid: d1\n---\nmine\n");
  EXPECT_TRUE(fs::exists(dir / ".obsidian/a.sync-conflict-20240501-101500.md"));
  EXPECT_FALSE(fs::exists(dir / "manuscript/Chapter 3 (Laptop's conflicted copy 2024-05-01).md"));
  EXPECT_NE(log.find("[vorin] sync conflict copy manuscript/Chapter 3 (Laptop's conflicted copy 2024-05-01).md "
                     "moved to .vorin/conflicts/Chapter 3.dropbox.1714558500.theirs.md\n"),
            std::string::npos)
      << log;

  // The sidecar sits beside the copy under the same name plus .json and records the original's
  // path, not the path the copy was found at.
  auto sidecar = read_sidecar(get(kStore + "Chapter 3.dropbox.1714558500.theirs.md.json"));
  ASSERT_TRUE(sidecar.ok());
  const Sidecar& s = sidecar.value();
  EXPECT_EQ(s.path, "manuscript/Chapter 3.md");
  EXPECT_EQ(s.source, ConflictSource::Dropbox);
  EXPECT_EQ(s.found_at, "2024-05-01T10:15:00Z");
  EXPECT_EQ(s.id, "d1");
  EXPECT_EQ(s.cause, ConflictCause::Clash);
  EXPECT_EQ(s.parent_id, "f1");
  EXPECT_EQ(s.owner, std::nullopt);
  EXPECT_EQ(s.sync_hash, std::nullopt);
  ASSERT_TRUE(s.identity);
  EXPECT_EQ(s.identity->size(), 32u);

  // This copy lay at the project root, so its parent is the id handed in with the context, and
  // with no top.txt beside it there is no document id.
  auto top = read_sidecar(get(kStore + "top.syncthing.1714558500.theirs.txt.json"));
  ASSERT_TRUE(top.ok());
  EXPECT_EQ(top.value().id, std::nullopt);
  EXPECT_EQ(top.value().parent_id, "p1");

  // A second copy of the same original in the same second takes the next number.
  put("manuscript/Chapter 3 (conflicted copy) (2).md", "third");
  store({"manuscript/Chapter 3 (conflicted copy) (2).md"});
  EXPECT_EQ(get(kStore + "Chapter 3.dropbox.1714558500.theirs-2.md"), "third");
}

TEST_F(ConflictStore, AFailedMoveIsLoggedAndRetriedLater) {
  put("a (conflicted copy).md", "theirs");
  // A hundred failures outlast any retry within the one move, so the copy must stay where it was
  // and no sidecar may be left behind.
  fault->fail(test::FsOp::WriteNew, EACCES, 100);
  auto moved = store({"a (conflicted copy).md"});
  EXPECT_TRUE(moved.empty());
  EXPECT_NE(log.find("[vorin] conflict copy a (conflicted copy).md not moved: "), std::string::npos) << log;
  EXPECT_EQ(get("a (conflicted copy).md"), "theirs");
  EXPECT_FALSE(fs::exists(dir / (kStore + "a.dropbox.1714558500.theirs.md.json")));
  EXPECT_TRUE(listing(nodes).empty());

  // A fresh file system drops the failures still queued. `files` holds its own pointer, so it has
  // to be switched as well.
  fault = std::make_shared<test::FaultFs>();
  files.fs = fault;
  moved = store({"a (conflicted copy).md"});
  EXPECT_EQ(moved.size(), 1u);
  EXPECT_EQ(get(kStore + "a.dropbox.1714558500.theirs.md"), "theirs");
}

TEST_F(ConflictStore, OneDriveCopiesNeedTheSyncFolderAndTheSameId) {
  put("notes.md", "---\nid: n1\n---\n");
  put("notes-LAPTOP.md", "---\nid: n1\n---\nother\n");
  put("other.md", "---\nid: o1\n---\n");
  put("other-PC.md", "---\nid: zz\n---\n");
  put("pic.png", "png");
  put("pic-PC.png", "png2");
  fs::create_directories(dir / "dir");
  put("dir-PC", "x");
  ConflictContext context{"p1", false};
  // The name alone is not enough: the same pair of files is refused here and accepted below once
  // the project counts as lying in a synced folder.
  EXPECT_FALSE(is_onedrive_conflict_copy(files, "", "notes-LAPTOP.md", context));
  files.in_synced_folder = true;
  EXPECT_TRUE(is_onedrive_conflict_copy(files, "", "notes-LAPTOP.md", context));
  // The copy's id zz differs from o1 in other.md, so this is a separate document that merely has a
  // similar name.
  EXPECT_FALSE(is_onedrive_conflict_copy(files, "", "other-PC.md", context));
  EXPECT_FALSE(is_onedrive_conflict_copy(files, "", "pic-PC.png", context));  // an "other" kind
  // The name without its suffix belongs to a folder here, not to a file that could be the
  // original.
  EXPECT_FALSE(is_onedrive_conflict_copy(files, "", "dir-PC", context));
  // With the context's flag set, even the pair accepted above is refused.
  EXPECT_FALSE(is_onedrive_conflict_copy(files, "", "notes-LAPTOP.md", {"p1", true}));
  auto moved = store({"notes-LAPTOP.md", "other-PC.md"});
  EXPECT_EQ(moved, std::vector<std::string>{"notes-LAPTOP.md"});
  EXPECT_EQ(get(kStore + "notes.onedrive.1714558500.theirs.md"), "---\nid: n1\n---\nother\n");
}

TEST_F(ConflictStore, ListingWithNotices) {
  put("manuscript/Chapter 3 (conflicted copy).md", "---\nid: d1\n---\ntheirs\n");
  store({"manuscript/Chapter 3 (conflicted copy).md"});
  const std::string name = "Chapter 3.dropbox.1714558500.theirs.md";
  // A copy the document save path kept, named after its document.
  put(kStore + "Chapter 3.d1.1714558000.theirs.md", "older");
  put(kStore + "stray.txt", "x");
  // A sidecar whose copy never arrived (its move failed) is not listed.
  put(kStore + "lost.dropbox.1.theirs.md.json", get(kStore + name + ".json"));

  auto listed = listing(nodes);
  // Two of the store's files make entries: the copy with its sidecar and the older one without.
  // The stray text file and the lone sidecar add nothing.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].id, "Chapter 3.d1.1714558000.theirs.md");
  // With no sidecar to read, the source falls back to Vorin and the path and title come from the
  // node with id d1.
  EXPECT_EQ(listed[0].source, ConflictSource::Vorin);
  EXPECT_EQ(listed[0].owner, ConflictOwner::Other);
  EXPECT_EQ(listed[0].path, "manuscript/Chapter 3.md");
  EXPECT_EQ(listed[0].title, "Chapter Three");
  // 1714558000 is 500 seconds before the scan, 10:06:40 UTC, shown here with the two hours added.
  // The date below was read from a sidecar and keeps its own zero offset.
  EXPECT_EQ(listed[0].found_at, "2024-05-01T12:06:40+02:00");
  EXPECT_EQ(listed[0].notice_unread, std::nullopt);
  EXPECT_EQ(listed[1].id, name);
  EXPECT_EQ(listed[1].kind, ConflictKind::Doc);
  EXPECT_EQ(listed[1].doc_id, "d1");
  EXPECT_EQ(listed[1].found_at, "2024-05-01T10:15:00+00:00");
  EXPECT_EQ(listed[1].notice_unread, true);

  const std::string sidecar = get(kStore + name + ".json");
  // A notice counts as read while its file holds the hash of the sidecar's present bytes.
  put(kStore + notice_name(name), content_hash(sidecar));
  EXPECT_EQ(listing(nodes)[1].notice_unread, std::nullopt);
  // Puts a space before the closing brace: the JSON means the same, but its bytes and hash differ,
  // so the notice turns unread again.
  std::string changed = sidecar;
  changed.back() = ' ';
  changed += '}';
  put(kStore + name + ".json", changed);
  EXPECT_EQ(listing(nodes)[1].notice_unread, true);

  // The node moved: the conflict follows it by id; a node of another id at the path hides the path.
  ConflictNodes moved_nodes = {{"d1", "manuscript/Part/Chapter 3.md", false, "Chapter Three"}};
  EXPECT_EQ(listing(moved_nodes)[1].path, "manuscript/Part/Chapter 3.md");
  // An empty path keeps the conflict from being tied to a document that has since taken the old
  // place. With no nodes at all, the sidecar's path stands and the file name serves as title.
  EXPECT_EQ(listing({{"zz", "manuscript/Chapter 3.md", false, "Z"}})[1].path, "");
  EXPECT_EQ(listing({})[1].path, "manuscript/Chapter 3.md");
  EXPECT_EQ(listing({})[1].title, "Chapter 3.md");
}

TEST_F(ConflictStore, BrokenSidecarsAndSavedResolutions) {
  put(kStore + "a.dropbox.5.theirs.md", "theirs");
  // The sidecar lacks its source and date. That costs only this one entry: it is logged and
  // skipped, and the listing still succeeds.
  put(kStore + "a.dropbox.5.theirs.md.json", "{\"path\":\"a.md\"}");
  testing::internal::CaptureStderr();
  auto listed = listing(nodes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[vorin] .vorin/conflicts/a.dropbox.5.theirs.md.json unreadable\n");
  EXPECT_TRUE(listed.empty());

  // A saved resolution whose copy is gone still lists its conflict, without a notice.
  Progress progress;
  progress.info = ConflictInfo{"gone.dropbox.9.theirs.md", "gone.md", std::nullopt, "gone.md", ConflictKind::Doc,
                               ConflictSource::Dropbox, "2024-01-01T00:00:00Z", std::nullopt,
                               ConflictCause::Clash, true};
  progress.resolution = ResolutionMerged{"text"};
  progress.request_revision = "r";
  progress.base = "b";
  progress.saved = "s";
  progress.phase = ResolvePhase::HistoryDone;
  put(kStore + resolve_file_name("gone.dropbox.9.theirs.md"), progress_text(progress));
  // The broken sidecar from above is still in the store and is logged again, so the output is
  // captured and dropped.
  testing::internal::CaptureStderr();
  listed = listing(nodes);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].id, "gone.dropbox.9.theirs.md");
  EXPECT_EQ(listed[0].notice_unread, std::nullopt);

  // Unlike a broken sidecar, a saved resolution that does not read fails the whole listing, even
  // though the other entries are sound.
  put(kStore + resolve_file_name("other"), "{\"info\":1}");
  auto failed = load_conflict_state(files, nodes, 0);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message(), "the saved resolution does not read");

  // The record now reads as JSON, but its date does not parse, which fails the listing with a
  // message of its own.
  progress.info.found_at = "yesterday";
  put(kStore + resolve_file_name("other"), progress_text(progress));
  failed = load_conflict_state(files, nodes, 0);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message(), "the saved resolution date does not read");
}

// A project that never had a conflict has no store folder, and that is no error.
TEST_F(ConflictStore, NoStoreIsAnEmptyList) { EXPECT_TRUE(listing(nodes).empty()); }

// The folder behind the link holds a copy with a complete sidecar, so following the link would
// give an entry. The listing must answer with an error, not with an empty list that looks like a
// project without conflicts.
TEST_F(ConflictStore, AStoreReachedThroughALinkIsNotRead) {
  test::TempDir outside;
  fs::create_directories(outside / "conflicts");
  test::write_file(outside / "conflicts" / "x.syncthing.1.theirs.md", "outside");
  test::write_file(outside / "conflicts" / "x.syncthing.1.theirs.md.json",
                   R"({"path": "outside.md", "source": "syncthing", "found_at": "2024-05-01T10:15:00Z"})");
  fs::create_symlink(outside.path(), dir / ".vorin");
  auto listed = load_conflict_state(files, nodes, 0);
  ASSERT_FALSE(listed.ok());
  EXPECT_EQ(listed.error(), AppError::invalid("unsafe conflict store"));
}

}  // namespace
}  // namespace vorin
