// The rescan pass over real folders: ids claimed, adopted and derived, child
// order, the files it writes and the files it passes over.

#include "core/project/reconcile.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "core/documents/document.hpp"
#include "core/files/disk_fs.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

using test::FileList;
using test::read_file;
using test::TempDir;
using test::write_file;
using test::write_project;

// Runs reconcile_tree over real folders in temporary directories and checks both of its effects:
// the node store it builds and the files it leaves on disk. A typical test lays out a project,
// scans it and finds nodes by path with at_path, because ids may be made during the scan. A scan
// without a previous store stands for a first load; passing the store of an earlier scan lets the
// pass keep ids and the last good version of a file that no longer reads. kNow is the fixed time
// given to most passes, and the real clock is used where file ages count.
const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));

struct Scan {
  ProjectFiles files;
  ReconcileResult result;
};

// A failed pass is recorded as a test failure but does not stop the test: the caller then gets an
// empty result, in which at_path finds nothing.
Scan scan(const std::filesystem::path& root, const NodeStore* previous = nullptr) {
  // Each scan starts with a new ProjectFiles, so between two scans only the files on disk and the
  // store passed as previous carry anything over.
  Scan s{project_files_new(make_disk_fs(), root), {}};
  auto result = reconcile_tree(s.files, kNow, previous);
  // EXPECT is needed here, since ASSERT returns without a value and so cannot be used in a
  // function that returns a Scan.
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().display());
  if (result.ok()) s.result = std::move(result).value();
  return s;
}

// Searches all nodes, as the store is keyed by id and not by path. The pointer leads into the
// given store and must not outlive it; null means no node has that path.
const StoredNode* at_path(const NodeStore& store, std::string_view path) {
  for (const auto& [id, node] : store.nodes) {
    if (node.path == path) return &node;
  }
  return nullptr;
}

// Gives the children in their stored order. The folder must have a node, as the lookup is
// dereferenced unchecked, and a child id without a node makes at() throw and fails the test.
std::vector<std::string> child_paths(const NodeStore& store, std::string_view folder) {
  std::vector<std::string> out;
  for (const auto& id : at_path(store, folder)->children) out.push_back(store.nodes.at(id).path);
  return out;
}

TEST(Reconcile, EmptyManuscriptGetsDerivedIdAndWritesNothing) {
  TempDir dir;
  write_project(dir.path(), {});
  // Taken before the scan, so that whatever the pass creates shows up as a difference.
  auto before = test::list_tree(dir.path());
  Scan s = scan(dir.path());
  const StoredNode* root = at_path(s.result.store, "manuscript");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(s.result.store.root_id, root->id);
  // With a check that calls no id taken, the derivation gives its first choice, which is the id
  // the scan must have used.
  EXPECT_EQ(root->id, derive_folder_id("manuscript", [](std::string_view) { return false; }));
  EXPECT_TRUE(root->folder()->made_up);
  // Without a folder file the title falls back to the folder's name.
  EXPECT_EQ(root->folder()->file.meta.title, "manuscript");
  EXPECT_TRUE(root->children.empty());
  EXPECT_FALSE(s.result.look_again);
  // The first load creates "trash" and nothing else.
  before.push_back("trash/");
  // The entry was appended at the end, so the list needs sorting again to match a fresh listing.
  std::sort(before.begin(), before.end());
  EXPECT_EQ(test::list_tree(dir.path()), before);
}

TEST(Reconcile, IdsAdoptedIntoFilesThatLackOne) {
  struct Case {
    const char* name;
    std::string text;
    // What the file starts with afterwards, with "<id>" for the new id.
    std::string expected_head;
  };
  // The id line goes directly below the opening marker and takes the file's own line ending, and a
  // leading byte order mark stays in front. An id with a space in it is replaced, not kept beside
  // the new one.
  const std::vector<Case> cases = {
      {"no front matter", "Just prose.\n", "---\nid: <id>\n---\nJust prose.\n"},
      {"front matter without id", "---\ntitle: A\n---\nBody\n", "---\nid: <id>\ntitle: A\n---\nBody\n"},
      {"carriage returns and a mark", "\xEF\xBB\xBF---\r\ntitle: A\r\n---\r\nBody\r\n",
       "\xEF\xBB\xBF---\r\nid: <id>\r\ntitle: A\r\n---\r\nBody\r\n"},
      {"unsafe id rewritten", "---\nid: \"a b\"\ntitle: A\n---\nBody\n", "---\nid: <id>\ntitle: A\n---\nBody\n"},
      // A scene's front matter never closed is all body: the scene keeps every line of it.
      {"front matter never closed", "---\nid: old1\ntitle: A\nBody\n", "---\nid: <id>\n---\n---\nid: old1\ntitle: A\nBody\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_project(dir.path(), {{"manuscript/a.md", c.text}});
    Scan s = scan(dir.path());
    const StoredNode* doc = at_path(s.result.store, "manuscript/a.md");
    ASSERT_NE(doc, nullptr);
    std::string expected = c.expected_head;
    // The 4 is the length of the placeholder "<id>"; the rest of the expected text must match byte
    // for byte.
    expected.replace(expected.find("<id>"), 4, doc->id);
    EXPECT_EQ(read_file(dir / "manuscript/a.md"), expected);
    // The id in the parsed front matter and the id of the node must agree, or the next pass would
    // see a different document.
    EXPECT_EQ(doc->meta().id, doc->id);
    EXPECT_FALSE(s.result.look_again);
    // A second pass finds the id in place and writes nothing.
    Scan again = scan(dir.path(), &s.result.store);
    EXPECT_EQ(at_path(again.result.store, "manuscript/a.md")->id, doc->id);
    EXPECT_EQ(read_file(dir / "manuscript/a.md"), expected);
  }
}

TEST(Reconcile, HandAddedFilesFollowTheListedOrderByLowerCaseName) {
  TempDir dir;
  write_project(dir.path(), {
                                {"manuscript/_folder.yaml", "id: mroot\ntitle: Manuscript\norder: [d2, d1, d2, gone]\n"},
                                {"manuscript/one.md", "---\nid: d1\n---\n"},
                                {"manuscript/two.md", "---\nid: d2\n---\n"},
                                {"manuscript/C.md", "c\n"},
                                {"manuscript/b.md", "b\n"},
                                {"manuscript/a.md", "a\n"},
                                {"manuscript/Part/x.md", "---\nid: x1\n---\n"},
                            });
  // The order list reads d2, d1, d2, gone. The second d2 adds nothing and gone has no node, so
  // two.md and one.md lead; the unlisted a, b, C and Part follow by lower-case name. Plain byte
  // order would put C and Part before a.
  Scan s = scan(dir.path());
  EXPECT_EQ(child_paths(s.result.store, "manuscript"),
            (std::vector<std::string>{"manuscript/two.md", "manuscript/one.md", "manuscript/a.md",
                                      "manuscript/b.md", "manuscript/C.md", "manuscript/Part"}));
  // The folder file's order stays as read; the stored folder keeps it.
  EXPECT_EQ(at_path(s.result.store, "manuscript")->folder()->file.order,
            (std::vector<std::string>{"d2", "d1", "d2", "gone"}));
  // Neither the repeated nor the unknown id is tidied out of the file, and the children missing
  // from the list are not added to it.
  EXPECT_EQ(read_file(dir / "manuscript/_folder.yaml"), "id: mroot\ntitle: Manuscript\norder: [d2, d1, d2, gone]\n");
}

TEST(Reconcile, DuplicateIdsFirstLoadAndAfterCopy) {
  TempDir dir;
  write_project(dir.path(), {{"manuscript/b.md", "---\nid: same\n---\nB\n"},
                             {"manuscript/a/z.md", "---\nid: same\n---\nZ\n"}});
  // The two paths first differ at their second component, a against b, so manuscript/a/z.md keeps
  // the id and b.md gets a new one.
  Scan first = scan(dir.path());
  // On the first load the path that sorts first by components wins.
  EXPECT_EQ(at_path(first.result.store, "manuscript/a/z.md")->id, "same");
  // Copied out because b.md must still have this id after the later scan.
  std::string b_id = at_path(first.result.store, "manuscript/b.md")->id;
  EXPECT_NE(b_id, "same");
  // The new id replaces the old one in the file itself, and the body stays as it was.
  EXPECT_EQ(read_file(dir / "manuscript/b.md"), "---\nid: " + b_id + "\n---\nB\n");

  // A copy made later: the document where the id was keeps it, whatever the names.
  write_file(dir / "manuscript/0copy.md", "---\nid: same\n---\nZ\n");
  // 0copy.md sorts before a, so the first-load rule would hand it the id. The previous store,
  // which has the id at a/z.md, decides instead.
  Scan later = scan(dir.path(), &first.result.store);
  EXPECT_EQ(at_path(later.result.store, "manuscript/a/z.md")->id, "same");
  EXPECT_NE(at_path(later.result.store, "manuscript/0copy.md")->id, "same");
  EXPECT_EQ(at_path(later.result.store, "manuscript/b.md")->id, b_id);
}

TEST(Reconcile, FilesPassedOverOrTakenIn) {
  struct Case {
    std::string path;
    bool is_node;
  };
  // The same name can count in one area and not in another: Scene.markdown is passed over in the
  // manuscript and taken in under research. Below codex/custom, the folder ships is taken in but
  // Ships is not.
  const std::vector<Case> cases = {
      {"manuscript/Scene.markdown", false},
      {"manuscript/UPPER.MD", false},
      {"manuscript/.hidden.md", false},
      {"manuscript/~lock.md", false},
      {"manuscript/a.sync-conflict-20240101-101010-ABCDEF1.md", false},
      {"manuscript/a (Jo's conflicted copy 2024-01-01).md", false},
      {"manuscript/notes.txt", false},
      {"manuscript/fine.md", true},
      {"research/Scene.markdown", true},
      {"research/deep/n.md", true},
      {"research/pic.png", false},
      {"codex/characters/ann.md", true},
      {"codex/characters/sub/bob.md", true},
      {"codex/custom/ships/ark.md", true},
      {"codex/custom/Ships/ark.md", false},
      {"manuscript/Part.vorin-tmp/x.md", false},
      {"templates/t.md", false},
  };
  TempDir dir;
  FileList files;
  // All files get the same text, so only the path can decide whether one becomes a node.
  for (const auto& c : cases) files.push_back({c.path, "text\n"});
  write_project(dir.path(), files);
  Scan s = scan(dir.path());
  for (const auto& c : cases) {
    EXPECT_EQ(at_path(s.result.store, c.path) != nullptr, c.is_node) << c.path;
  }
  // Research notes of every depth and Codex entries below sub-folders hang from their roots.
  EXPECT_EQ(*at_path(s.result.store, "research/deep/n.md")->parent, "research-folder");
  // The parent is the root of the characters, not the sub folder that holds the file.
  EXPECT_EQ(*at_path(s.result.store, "codex/characters/sub/bob.md")->parent, "codex-character");
  EXPECT_EQ(*at_path(s.result.store, "codex/custom/ships/ark.md")->parent, "codex-custom-ships");
  // There is no folder file in ships, so its folder record is made up from the path.
  EXPECT_TRUE(at_path(s.result.store, "codex/custom/ships")->folder()->made_up);
  // A file that is passed over is never touched.
  EXPECT_EQ(read_file(dir / "manuscript/notes.txt"), "text\n");
  EXPECT_EQ(read_file(dir / "manuscript/Scene.markdown"), "text\n");
}

// The scan, guarded: a FIFO it opens for reading blocks it until a writer comes,
// so when it has not ended after a while every FIFO is opened for writing and
// closed, which releases it, and the test fails.
Scan scan_releasing_fifos(const std::filesystem::path& root, const std::vector<std::filesystem::path>& fifos) {
  // Runs on its own thread so that this one can watch the time. The references it captures stay
  // valid, because the function does not return before get() has the result.
  auto done = std::async(std::launch::async, [&] { return scan(root); });
  if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    ADD_FAILURE() << "the rescan blocked on a FIFO";
    // Repeated until the scan ends, since it may block on another FIFO, or on the same one again,
    // after being released once. Calling get() straight away would hang the test run.
    while (done.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout) {
      for (const auto& fifo : fifos) {
        // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody is reading it, so
        // the release cannot block itself. When a reader is waiting, the open lets it go on, and
        // the close gives it end of file.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    }
  }
  return done.get();
}

TEST(Reconcile, LinksAndSpecialFilesAreNeitherFollowedNorOpened) {
  struct Case {
    const char* path;
    enum { link_to_doc, link_to_folder, fifo } what;
    const char* node_path;  // the node that stands all the same, or ""
    bool look_again;
  };
  // Links and FIFOs named like documents are left out for good, so no further look is asked for.
  // The folder file differs: its failed read sets look_again, while the folder Part keeps its
  // node.
  const std::vector<Case> cases = {
      {"manuscript/linked.md", Case::link_to_doc, "", false},
      {"manuscript/folder.md", Case::link_to_folder, "", false},
      {"trash/linked.md", Case::link_to_doc, "", false},
      {"codex/characters/linked.md", Case::link_to_doc, "", false},
      {"research/linked.md", Case::link_to_doc, "", false},
      {"manuscript/pipe.md", Case::fifo, "", false},
      {"codex/lore/pipe.md", Case::fifo, "", false},
      {"research/pipe.md", Case::fifo, "", false},
      // A folder file is read by its name: it fails to read, and the folder stands on its name.
      {"manuscript/Part/_folder.yaml", Case::fifo, "manuscript/Part", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TempDir dir;
    // The project sits one level down, so the link targets created below lie outside its root.
    const auto root = dir / "book";
    write_project(root, {{"manuscript/fine.md", "---\nid: fine\n---\nFine.\n"},
                         {"manuscript/Part/x.md", "---\nid: x1\n---\nX.\n"},
                         {"trash/.keep", ""},
                         {"codex/characters/.keep", ""},
                         {"codex/lore/.keep", ""},
                         {"research/.keep", ""}});
    // The id secret is the marker: if it appears in the store, the pass read through a link.
    write_file(dir / "outside.md", "---\nid: secret\ntitle: Secret\n---\nOutside the project.\n");
    // A directory whose name ends in .md, so neither the link's name nor its target's name tells
    // that it is no document.
    std::filesystem::create_directories(dir / "elsewhere.md");
    std::vector<std::filesystem::path> fifos;
    switch (c.what) {
      case Case::link_to_doc: std::filesystem::create_symlink(dir / "outside.md", root / c.path); break;
      case Case::link_to_folder: std::filesystem::create_directory_symlink(dir / "elsewhere.md", root / c.path); break;
      case Case::fifo:
        ASSERT_EQ(::mkfifo((root / c.path).c_str(), 0600), 0);
        fifos.push_back(root / c.path);
        break;
    }
    // Taken after the link or FIFO is made. The trash folder already exists through its .keep
    // file, so the first load has nothing to create and the listing must come out equal.
    const auto before = test::list_tree(root);
    Scan s = scan_releasing_fifos(root, fifos);
    EXPECT_EQ(at_path(s.result.store, c.path), nullptr);
    EXPECT_EQ(s.result.store.nodes.count("secret"), 0u);
    EXPECT_NE(at_path(s.result.store, "manuscript/fine.md"), nullptr);
    // An empty node_path points at the terminating zero, so the check is skipped for cases that
    // expect no node.
    if (*c.node_path) EXPECT_NE(at_path(s.result.store, c.node_path), nullptr);
    EXPECT_EQ(s.result.look_again, c.look_again);
    EXPECT_EQ(test::list_tree(root), before);
    // Shows that nothing was written through the link either.
    EXPECT_EQ(read_file(dir / "outside.md"), "---\nid: secret\ntitle: Secret\n---\nOutside the project.\n");
  }
}

TEST(Reconcile, OrphanTemporaryFilesOlderThanAMinuteAreRemoved) {
  struct Case {
    int age_seconds;
    bool removed;
  };
  // The limit lies between 59 and 61 seconds. An age of -30 puts the modification time in the
  // future, and such a file must stay.
  for (const Case c : std::vector<Case>{{61, true}, {59, false}, {-30, false}}) {
    SCOPED_TRACE(c.age_seconds);
    TempDir dir;
    // One file lies in the manuscript and one in the project root, as the clean-up has to reach
    // both.
    write_project(dir.path(), {{"manuscript/a.md.vorin-tmp", "partial"}, {"vorin.yaml.vorin-tmp", "partial"}});
    auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(c.age_seconds);
    std::filesystem::last_write_time(dir / "manuscript/a.md.vorin-tmp", when);
    std::filesystem::last_write_time(dir / "vorin.yaml.vorin-tmp", when);
    ProjectFiles files = project_files_new(make_disk_fs(), dir.path());
    // Called directly and not through scan(), because the age is measured against the time passed
    // in. The files are dated from the real clock, and the fixed kNow would make them all look as
    // if they came from the future.
    ASSERT_TRUE(reconcile_tree(files, std::chrono::system_clock::now(), nullptr).ok());
    EXPECT_EQ(std::filesystem::exists(dir / "manuscript/a.md.vorin-tmp"), !c.removed);
    EXPECT_EQ(std::filesystem::exists(dir / "vorin.yaml.vorin-tmp"), !c.removed);
  }
}

TEST(Reconcile, UnreadableDocumentKeepsLastGoodVersionOrIsSkipped) {
  TempDir dir;
  write_project(dir.path(), {{"manuscript/a.md", "---\nid: doc1\n---\nGood\n"}});
  Scan first = scan(dir.path());
  // The byte 0xFF never occurs in valid UTF-8, so the file no longer reads as text although its
  // front matter is intact.
  write_file(dir / "manuscript/a.md", "---\nid: doc1\n---\nBad \xFF\n");
  Scan later = scan(dir.path(), &first.result.store);
  // The pass itself succeeds; look_again is how it reports that a file could not be read this time
  // and is worth another try.
  EXPECT_TRUE(later.result.look_again);
  ASSERT_NE(at_path(later.result.store, "manuscript/a.md"), nullptr);
  EXPECT_EQ(at_path(later.result.store, "manuscript/a.md")->doc()->body, "Good\n");
  // On a first load the same document is left out, and the file stays as it is.
  Scan fresh = scan(dir.path());
  EXPECT_TRUE(fresh.result.look_again);
  EXPECT_EQ(at_path(fresh.result.store, "manuscript/a.md"), nullptr);
  // No new id is written either, which would have altered a file the pass could not read.
  EXPECT_EQ(read_file(dir / "manuscript/a.md"), "---\nid: doc1\n---\nBad \xFF\n");
}

// A file grown to its size by a seek (sparse: small on disk, quick to make).
void write_sparse(const std::filesystem::path& path, std::string_view head, std::uint64_t size) {
  write_file(path, std::string(head));
  // Lengthening a file with truncate fills the new part with zeros without storing them, so even
  // 1.5 GB takes little disk space. A failed ASSERT leaves only this helper, not the calling test.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0) << path;
}

// A file larger than a document can be (a renamed video, a sync accident) is no
// document: left out unread and unwritten, logged as too large, and not looked at
// again until it changes; one that was a document keeps its last good version.
TEST(Reconcile, FilesTooLargeForADocumentAreLeftOutUnread) {
  // 20 * 1024 * 1024 is 20,971,520 bytes, which the log calls 20 MB.
  constexpr std::uint64_t kCap = 20ull * 1024 * 1024;
  const std::string head = "---\nid: big1\ntitle: Big\n---\n";
  struct Case {
    std::string path;
    std::string head;  // what the file begins with (the rest are zeros)
    std::uint64_t size;
    bool document;
  };
  // The limit is inclusive: a file of exactly kCap bytes is a document, and one byte more is not.
  // The accepted case already has an id, so nothing has to be written into it and its size can be
  // checked like the others.
  const std::vector<Case> cases = {
      {"manuscript/big.md", head, kCap, true},
      {"manuscript/big.md", head, kCap + 1, false},
      {"manuscript/video.md", "", 1536ull * 1024 * 1024, false},
      {"manuscript/video.md", head, 1536ull * 1024 * 1024, false},
      {"trash/video.md", "", kCap + 1, false},
      {"codex/characters/video.md", head, 1536ull * 1024 * 1024, false},
      {"research/video.md", "", 1536ull * 1024 * 1024, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " of " + std::to_string(c.size) + " bytes");
    TempDir dir;
    write_project(dir.path(), {{"manuscript/fine.md", "---\nid: fine\n---\nFine.\n"},
                               {"trash/.keep", ""},
                               {"codex/characters/.keep", ""},
                               {"research/.keep", ""}});
    write_sparse(dir / c.path, c.head, c.size);
    // Captures only what the scan itself logs; the capture has to be ended before the text can be
    // searched.
    testing::internal::CaptureStderr();
    Scan s = scan(dir.path());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(at_path(s.result.store, c.path) != nullptr, c.document);
    EXPECT_NE(at_path(s.result.store, "manuscript/fine.md"), nullptr);
    // Unlike a document with bad text, a file that is too large does not ask for another pass, as
    // looking again would not make it smaller.
    EXPECT_FALSE(s.result.look_again);
    EXPECT_EQ(std::filesystem::file_size(dir / c.path), c.size) << "nothing written into it";
    if (!c.document) {
      EXPECT_NE(log.find("skipped " + c.path + ": larger than 20 MB, too large for a document"), std::string::npos)
          << log;
    }
  }
  // A scene that grows past the limit after it was read keeps its last good version.
  TempDir dir;
  write_project(dir.path(), {{"manuscript/scene.md", "---\nid: scene1\n---\nGood\n"}});
  Scan first = scan(dir.path());
  // The beginning is the same as before, so only the size can be the reason why the file is not
  // read again.
  write_sparse(dir / "manuscript/scene.md", "---\nid: scene1\n---\nGood\n", kCap + 1);
  testing::internal::CaptureStderr();
  Scan later = scan(dir.path(), &first.result.store);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(at_path(later.result.store, "manuscript/scene.md"), nullptr);
  EXPECT_EQ(at_path(later.result.store, "manuscript/scene.md")->doc()->body, "Good\n");
  EXPECT_NE(log.find("manuscript/scene.md: larger than 20 MB, too large for a document; keeping the last good version"),
            std::string::npos)
      << log;
  EXPECT_EQ(std::filesystem::file_size(dir / "manuscript/scene.md"), kCap + 1);
}

// A codex entry's id is named by family links, participants and mentions: an entry
// whose front matter is never closed is not read as all body (which would give it a
// new id), but left as it is and listed as unreadable, like a document that does not
// parse, until its writer closes it.
TEST(Reconcile, CodexEntryWithFrontMatterNeverClosedIsLeftAsItIs) {
  // There is no closing marker after the family line, so nothing tells where the front matter ends
  // and the prose begins.
  const std::string open_ended = "---\nid: ann1\ntitle: Ann\nfamily: [{relation: mother, of: bob1}]\nShe sails.\n";
  // Once in a built-in category and once in a custom one, as both must follow the same rule.
  for (const char* path : {"codex/characters/Ann.md", "codex/custom/guilds/Ann.md"}) {
    SCOPED_TRACE(path);
    TempDir dir;
    write_project(dir.path(), {{path, "---\nid: ann1\ntitle: Ann\n---\nShe sails.\n"}});
    Scan first = scan(dir.path());
    ASSERT_NE(at_path(first.result.store, path), nullptr);
    EXPECT_TRUE(first.result.unreadable.empty());

    write_file(dir / path, open_ended);
    Scan later = scan(dir.path(), &first.result.store);
    EXPECT_TRUE(later.result.look_again);
    ASSERT_NE(at_path(later.result.store, path), nullptr);
    EXPECT_EQ(at_path(later.result.store, path)->id, "ann1");  // the last good version
    // The entry is listed as unreadable even though its last good version still stands in the
    // store.
    ASSERT_EQ(later.result.unreadable.size(), 1u);
    EXPECT_EQ(later.result.unreadable[0].path, path);
    EXPECT_NE(later.result.unreadable[0].reason.find("the front matter is never closed"), std::string::npos);

    Scan fresh = scan(dir.path());
    EXPECT_EQ(at_path(fresh.result.store, path), nullptr);
    // The list depends on the file alone: a first load without any earlier version reports the
    // same path and reason.
    EXPECT_EQ(fresh.result.unreadable, later.result.unreadable);
    EXPECT_EQ(read_file(dir / path), open_ended);

    write_file(dir / path, "---\nid: ann1\ntitle: Ann\n---\nShe sails.\n");
    // The previous store here is the one that lacks the entry, so ann1 must come from the mended
    // file and not from an earlier node.
    Scan mended = scan(dir.path(), &fresh.result.store);
    ASSERT_NE(at_path(mended.result.store, path), nullptr);
    EXPECT_EQ(at_path(mended.result.store, path)->id, "ann1");
    EXPECT_TRUE(mended.result.unreadable.empty());
  }
}

TEST(Reconcile, BrokenFolderFileKeepsItsRecordAndIsNeverRewritten) {
  TempDir dir;
  write_project(dir.path(), {{"manuscript/Part/_folder.yaml", "id: part1\ntitle: Part One\norder: []\n"}});
  Scan first = scan(dir.path());
  // The bracket is never closed, so the whole file fails to parse and not even its id can be taken
  // from it.
  write_file(dir / "manuscript/Part/_folder.yaml", "id: [unclosed\n");
  Scan later = scan(dir.path(), &first.result.store);
  EXPECT_TRUE(later.result.look_again);
  const StoredNode* part = at_path(later.result.store, "manuscript/Part");
  // Both id and title come from the previous store. An id derived from the path would differ, and
  // whatever refers to part1 would lose its folder.
  EXPECT_EQ(part->id, "part1");
  EXPECT_EQ(part->folder()->file.meta.title, "Part One");
  EXPECT_EQ(read_file(dir / "manuscript/Part/_folder.yaml"), "id: [unclosed\n");
}

TEST(Reconcile, FolderFileWithoutIdGainsOne) {
  TempDir dir;
  write_project(dir.path(), {{"manuscript/Part/_folder.yaml", "title: Part One\norder: []\n"}});
  Scan s = scan(dir.path());
  const StoredNode* part = at_path(s.result.store, "manuscript/Part");
  // A folder file without an id still counts as a real record, unlike a folder that has no file at
  // all.
  EXPECT_FALSE(part->folder()->made_up);
  // The id becomes the first line, and the lines already there follow unchanged.
  EXPECT_EQ(read_file(dir / "manuscript/Part/_folder.yaml"), "id: " + part->id + "\ntitle: Part One\norder: []\n");
}

TEST(Reconcile, DerivedFolderIdsFollowThePathButNotItsCase) {
  // Stands for a project in which no id is in use yet, so each call returns its first choice and
  // the results can be compared.
  auto never = [](std::string_view) { return false; };
  EXPECT_EQ(derive_folder_id("manuscript/Part", never), derive_folder_id("manuscript/PART", never));
  EXPECT_NE(derive_folder_id("manuscript/Part", never), derive_folder_id("manuscript/Part2", never));
  std::string first = derive_folder_id("manuscript/Part", never);
  EXPECT_EQ(first.size(), 8u);
  // When the first choice is reported as taken, the derivation has to move on to another id, so
  // two folders cannot end up sharing one.
  EXPECT_NE(derive_folder_id("manuscript/Part", [&](std::string_view id) { return id == first; }), first);
}

TEST(Reconcile, TrashItemsByTitleAndMissingManuscriptFails) {
  TempDir dir;
  write_project(dir.path(), {{"trash/z.md", "---\ntitle: apple\n---\n"},
                             {"trash/a.md", "---\ntitle: Banana\n---\n"},
                             {"trash/Old/x.md", "x\n"}});
  // Titles decide, not file names: z.md is apple and a.md is Banana. Case is ignored, as byte
  // order would put Banana before apple. Old has no folder file and sorts by its own name.
  Scan s = scan(dir.path());
  std::vector<std::string> titles;
  for (const auto& id : s.result.store.trash_roots) titles.push_back(node_display_title(s.result.store.nodes.at(id)));
  EXPECT_EQ(titles, (std::vector<std::string>{"apple", "Banana", "Old"}));
  // Index 2 is the folder Old, as the comparison above has just shown.
  EXPECT_TRUE(s.result.store.nodes.at(s.result.store.trash_roots[2]).in_trash);
  // x.md is not a trash root itself, but being below one is enough to mark it.
  EXPECT_TRUE(at_path(s.result.store, "trash/Old/x.md")->in_trash);

  std::filesystem::remove_all(dir / "manuscript");
  ProjectFiles files = project_files_new(make_disk_fs(), dir.path());
  // Called directly because scan() would record the expected error as a test failure. A previous
  // store does not help here: without the manuscript folder the pass fails instead of returning
  // the old tree or an empty one.
  auto failed = reconcile_tree(files, kNow, &s.result.store);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().display(), "not found: manuscript/");
}

}  // namespace
}  // namespace vorin
