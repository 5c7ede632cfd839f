/*
 * Builds projects in temporary folders, loads them with load_project_view through the read-only
 * file layer and compares the scenes, folders, entries and known ids of the view with lists that
 * are written out or computed here. Two tests load the same book several times, with one thread or
 * four or with folder listings made beforehand, and expect the same view each time. Others plant
 * links, fifos, oversized files or text that is not UTF-8 and check that these leave no trace. The
 * last test goes below the loader to view_read_doc, over a file layer that makes a document appear
 * after a set number of reads.
 */
#include "mcp/project_view_loader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <tuple>

#include "mcp/project_fingerprint.hpp"
#include "mcp/read_only_fs.hpp"
#include "mcp/view_document.hpp"
#include "support/mcp_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::mcp {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Keeps the view's own order, so a comparison with a written list checks the binder order as well
// as which scenes are there.
std::vector<std::string> scene_paths(const ProjectView& view) {
  std::vector<std::string> paths;
  for (const auto& scene : view.scenes) paths.push_back(scene.path);
  return paths;
}

// Unsorted for the same reason: entries in the wrong order fail just as a missing one does.
std::vector<std::string> entry_ids(const ProjectView& view) {
  std::vector<std::string> ids;
  for (const auto& entry : view.entries) ids.push_back(entry.entry.id);
  return ids;
}

TEST(ProjectViewLoader, BuildsTheFixtureInBinderAndEntryOrder) {
  TempDir dir;
  const auto root = test::copy_mcp_fixture(dir);
  // Written here: the repository keeps no ".vorin-tmp" file.
  test::write_file(root / "manuscript/part-one/scene.md.vorin-tmp", "---\nid: tmpcopy\n---\nHalf writ");
  fs::create_directories(root / "manuscript/part-one/Draft.vorin-tmp");
  // The file has an ordinary name; only its folder carries the temporary suffix, so the folder as
  // a whole has to be skipped. It shares the id tmpcopy with the half-written scene above, and one
  // check of known_ids further down covers both.
  test::write_file(root / "manuscript/part-one/Draft.vorin-tmp/x.md", "---\nid: tmpcopy\n---\nX.\n");
  auto store = make_read_only_fs();
  // The same expectations hold for one thread and for four, so the order of the view may not
  // depend on which read finishes first.
  for (const std::size_t threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    auto loaded = load_project_view(*store, root.string(), threads);
    ASSERT_TRUE(loaded.ok());
    const ProjectView& view = *loaded;
    EXPECT_EQ(view.title, "The Lantern Keeper");
    EXPECT_EQ(view.logline, "A lighthouse keeper must choose between the light and her brother.");
    EXPECT_EQ(view.synopsis, std::nullopt);  // blank
    ASSERT_EQ(view.plotlines.size(), 2u);     // the one without an id is skipped
    ASSERT_TRUE(view.plot.structure);
    EXPECT_EQ(view.plot.structure->beats.size(), 2u);
    EXPECT_EQ(view.targets.project, 90000u);

    // Top level by order [f-two, prologue]; part one by [s-b, s-a], then by lower-cased name.
    EXPECT_EQ(scene_paths(view), (std::vector<std::string>{
                                     "manuscript/part-two/storm.md", "manuscript/prologue.md",
                                     "manuscript/part-one/b.md", "manuscript/part-one/a.md",
                                     "manuscript/part-one/apple.md", "manuscript/part-one/Banana.md",
                                     "manuscript/part-one/cherry.md", "manuscript/part-one/inner/deep.md"}));
    // A parent is an index into this same list: inner has parent 1, which is Part One, and depth
    // 1, as top-level folders count as depth 0. The check of the size comes first because the
    // lines below index the vector.
    ASSERT_EQ(view.folders.size(), 3u);
    EXPECT_EQ(view.folders[0].title, "Part Two");
    EXPECT_EQ(view.folders[1].title, "Part One");
    EXPECT_EQ(view.folders[1].synopsis, "Before the storm.");
    EXPECT_EQ(view.folders[2].title, "inner");
    EXPECT_EQ(view.folders[2].depth, 1u);
    EXPECT_EQ(view.folders[2].parent, 1u);
    EXPECT_EQ(view.folders[2].id, std::nullopt);

    // The index follows the path list above: Part One's order names s-b first, so b.md comes right
    // after the two top-level items.
    const ViewScene& b = view.scenes[2];
    EXPECT_EQ(b.title, "b");  // a blank title gives the file name
    EXPECT_EQ(b.status, "revised");
    // A scene without an id is still listed, and its front matter reads as an empty JSON object,
    // not as null.
    const ViewScene& apple = view.scenes[4];
    EXPECT_EQ(apple.title, "apple");
    EXPECT_EQ(apple.id, std::nullopt);
    EXPECT_EQ(apple.front_matter(), nlohmann::json::object());
    EXPECT_EQ(view.scenes[5].id, std::nullopt);  // an id with spaces is no id

    EXPECT_EQ(entry_ids(view), (std::vector<std::string>{"anna", "bob", "jonah", "mara", "zed", "lighthouse",
                                                         "tides", "gull"}));
    // known_ids reaches beyond scenes and entries: folder ids such as f-two belong to it too.
    for (const char* id : {"f-one", "f-two", "prologue", "s-a", "s-old", "gull", "tides"}) {
      EXPECT_TRUE(view.known_ids.contains(id)) << id;
    }
    for (const char* id : {"tmpcopy", "conflicted", "wrong-kind"}) EXPECT_FALSE(view.known_ids.contains(id)) << id;
  }
}

// The scenes in binder order with their folders, whether that order is the
// listing's, a file is left out or an order list moves a scene.
TEST(ProjectViewLoader, PlacesScenesUnderTheirFoldersInBinderOrder) {
  // An empty optional, the parent of a scene that lies directly below the manuscript.
  constexpr std::optional<std::size_t> kTop;
  struct Case {
    const char* what;
    const char* chapter_two_order;  // the second chapter's order list; empty: none
    const char* left_out;           // a scene that is no UTF-8 text; empty: none
    std::vector<std::string> paths;  // the scenes' paths below "manuscript/"
    // For each path, the index of its folder in the view's folders: c1 is 0 and c2 is 1.
    std::vector<std::optional<std::size_t>> parents;
  };
  // Leaving out c1/s2.md removes one 0 from the parents and must not shift the others: 0, 0, 1, 1
  // becomes 0, 1, 1. The order list [s4] names one scene of two, so s4 comes first and the unnamed
  // s3 follows it, while the parents stay as they were.
  const std::vector<Case> cases = {
      {"as listed", "", "", {"a.md", "c1/s1.md", "c1/s2.md", "c2/s3.md", "c2/s4.md", "z.md"}, {kTop, 0, 0, 1, 1, kTop}},
      {"one left out", "", "c1/s2.md", {"a.md", "c1/s1.md", "c2/s3.md", "c2/s4.md", "z.md"}, {kTop, 0, 1, 1, kTop}},
      {"an order list", "[s4]", "", {"a.md", "c1/s1.md", "c1/s2.md", "c2/s4.md", "c2/s3.md", "z.md"},
       {kTop, 0, 0, 1, 1, kTop}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path root = dir / "book";
    fs::create_directories(root / "manuscript/c1");
    fs::create_directories(root / "manuscript/c2");
    test::write_file(root / "vorin.yaml", "format: 1\nid: book0001\ntitle: Book\n");
    test::write_file(root / "manuscript/c1/_folder.yaml", "id: c1\ntitle: One\n");
    // Without an order list both added strings are empty and the file just ends in a blank line;
    // otherwise the last line reads "order: [s4]".
    test::write_file(root / "manuscript/c2/_folder.yaml",
                     std::string("id: c2\ntitle: Two\n") + (*c.chapter_two_order ? "order: " : "") +
                         c.chapter_two_order + "\n");
    for (const char* scene : {"a.md", "c1/s1.md", "c1/s2.md", "c2/s3.md", "c2/s4.md", "z.md"}) {
      const std::string name = fs::path(scene).stem().string();
      // The id is the file's stem, so that an order list can name the scene. The title is made
      // from the stem too, which lets the check below notice a scene that was given another file's
      // front matter.
      test::write_file(root / "manuscript" / scene, "---\nid: " + name + "\ntitle: T " + name + "\n---\nText.\n");
    }
    // Overwrites a scene that was written above. The bytes FF and FE occur nowhere in UTF-8, so
    // the file is still there when the folder is listed but drops out when its text is read.
    if (*c.left_out) test::write_file(root / "manuscript" / c.left_out, "\xff\xfe");
    auto store = make_read_only_fs();
    auto loaded = load_project_view(*store, root.string(), 4);
    ASSERT_TRUE(loaded.ok());
    std::vector<std::string> paths;
    std::vector<std::optional<std::size_t>> parents;
    for (const auto& scene : loaded->scenes) {
      paths.push_back(scene.path.substr(std::string("manuscript/").size()));
      parents.push_back(scene.parent);
      EXPECT_EQ(scene.title, "T " + fs::path(scene.path).stem().string());
      EXPECT_EQ(scene.body, "Text.\n");
    }
    EXPECT_EQ(paths, c.paths);
    EXPECT_EQ(parents, c.parents);
    ASSERT_EQ(loaded->folders.size(), 2u);
    EXPECT_EQ(loaded->folders[0].title, "One");
    EXPECT_EQ(loaded->folders[1].title, "Two");
  }
}

// A book of the usual shape: parts, thirty chapters, scenes, every kind of entry and a
// trash two folders deep. The folders below the manuscript outnumber what a few
// small folders leave room for, so the lists the load builds grow under it.
TEST(ProjectViewLoader, LoadsABookOfPartsAndChapters) {
  TempDir dir;
  const test::McpBookShape shape;
  const fs::path root = test::write_mcp_book(dir, shape);
  auto store = make_read_only_fs();
  // Made outside the loop because the third case holds a pointer to it, so it has to outlive that
  // load. The first two cases pass null and must arrive at the same view without it.
  const FolderListings listings = list_view_folders(*store, root.string(), 4);
  struct Case {
    const char* what;
    std::size_t threads;
    const FolderListings* listings;
  };
  for (const Case& c : {Case{"one thread", 1, nullptr}, Case{"four threads", 4, nullptr},
                        Case{"listed ahead", 4, &listings}}) {
    SCOPED_TRACE(c.what);
    auto loaded = load_project_view(*store, root.string(), c.threads, c.listings);
    ASSERT_TRUE(loaded.ok());
    const ProjectView& view = *loaded;

    // Each part, then its chapters, in number order: title, depth and parent.
    using FolderRow = std::tuple<std::string, std::uint32_t, std::optional<std::size_t>>;
    std::vector<FolderRow> expected_folders;
    std::vector<std::size_t> chapter_folder(shape.chapters);
    // The chapter counter is set once for the whole walk and not per part: the inner loop takes
    // chapters while they belong to part p and leaves the first foreign one to the next part. This
    // works only as long as the part number never falls while the chapter number rises.
    for (std::size_t p = 0, chapter = 0; p < shape.parts; ++p) {
      // The size before the append is the index the part is about to get. The first part gets 0,
      // its first chapter gets 1 and names 0 as its parent.
      const std::size_t part_folder = expected_folders.size();
      expected_folders.emplace_back(test::mcp_book_part_title(p), 0, std::nullopt);
      for (; chapter < shape.chapters && test::mcp_book_part_of(shape, chapter) == p; ++chapter) {
        // Remembers where the chapter landed, since the expected scenes below need that index as
        // their parent.
        chapter_folder[chapter] = expected_folders.size();
        expected_folders.emplace_back(test::mcp_book_chapter_name(chapter), 1, part_folder);
      }
    }
    std::vector<FolderRow> folders;
    for (const ViewFolder& f : view.folders) folders.emplace_back(f.title, f.depth, f.parent);
    EXPECT_EQ(folders, expected_folders);

    // Path, id and chapter of every scene.
    using SceneRow = std::tuple<std::string, std::optional<std::string>, std::optional<std::size_t>>;
    // Scenes are expected in plain number order, so the binder order of the generated book has to
    // agree with its numbering.
    std::vector<SceneRow> expected_scenes;
    for (std::size_t s = 0; s < shape.scenes; ++s) {
      expected_scenes.emplace_back(test::mcp_book_scene_path(shape, s), test::mcp_book_scene_id(s),
                                   chapter_folder[test::mcp_book_chapter_of(shape, s)]);
    }
    std::vector<SceneRow> scenes;
    for (const ViewScene& scene : view.scenes) scenes.emplace_back(scene.path, scene.id, scene.parent);
    EXPECT_EQ(scenes, expected_scenes);

    // By kind (the custom ones as the project file declares them), then by title.
    std::vector<std::string> entries;
    std::vector<std::string> expected_entries;
    // The outer loop groups by kind and the inner one keeps number order within a kind. That
    // stands for title order only while the generated titles sort as their numbers do.
    for (const char* kind : {"character", "place", "item", "lore", "ships", "factions"}) {
      for (std::size_t e = 0; e < shape.entries; ++e) {
        if (test::mcp_book_entry_kind(e) == kind) expected_entries.push_back(test::mcp_book_entry_id(e));
      }
    }
    for (const ViewEntry& entry : view.entries) entries.push_back(entry.entry.id);
    EXPECT_EQ(entries, expected_entries);

    // These ids are written out, not computed from the shape: numbering starts at 1, so ch-30,
    // cx-040 and sc-0090 need at least 30 chapters, 40 entries and 90 scenes in the default book.
    for (const char* id : {"tr-chapter", "tr-drafts", "tr-cut", "tr-gone", "pt-1", "ch-30", "cx-040", "sc-0090"}) {
      EXPECT_TRUE(view.known_ids.contains(id)) << id;
    }
  }
}

TEST(ProjectViewLoader, RefusesFoldersThatAreNoProject) {
  TempDir dir;
  fs::create_directories(dir / "bad-yaml");
  test::write_file(dir / "bad-yaml/vorin.yaml", "id: [unclosed\n");
  fs::create_directories(dir / "latin1");
  // In UTF-8 the byte E9 opens a sequence of three bytes, and the newline after it cannot continue
  // one. The file is sound YAML apart from that, so the encoding is the reason for the refusal.
  test::write_file(dir / "latin1/vorin.yaml", "id: ab12cd34\ntitle: Caf\xE9\n");
  fs::create_directories(dir / "linked");
  fs::create_directories(dir / "real");
  test::write_file(dir / "real/vorin.yaml", "format: 1\nid: ab12cd34\ntitle: Real\n");
  // The link leads to a project file that loads when its own folder is opened, as the end of the
  // test shows, so being a link is all that is wrong here.
  fs::create_symlink(dir / "real/vorin.yaml", dir / "linked/vorin.yaml");
  auto store = make_read_only_fs();
  // The folder "missing" is not created above, which makes it the case of a path that does not
  // exist.
  for (const char* name : {"missing", "bad-yaml", "latin1", "linked"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(load_project_view(*store, (dir / name).string()).ok());
  }
  // The counterpart to the refusals: a valid project file is enough. There is no manuscript folder
  // here, and that gives an empty list of scenes instead of an error.
  auto real = load_project_view(*store, (dir / "real").string());
  ASSERT_TRUE(real.ok());
  EXPECT_TRUE(real->scenes.empty());
}

TEST(ProjectViewLoader, TakesTheFolderNameWhenTheTitleIsBlank) {
  TempDir dir;
  fs::create_directories(dir / "My Book/manuscript");
  test::write_file(dir / "My Book/vorin.yaml", "format: 1\nid: ab12cd34\ntitle: ''\n");
  auto store = make_read_only_fs();
  // With a slash at the end, filename() of the path is empty, so the folder name has to be found
  // in another way for the second spelling.
  for (const std::string& typed : {(dir / "My Book").string(), (dir / "My Book").string() + "/"}) {
    auto view = load_project_view(*store, typed);
    ASSERT_TRUE(view.ok());
    EXPECT_EQ(view->title, "My Book");
  }
}

TEST(ProjectViewLoader, LeavesOutLinksFifosAndOversizedFiles) {
  TempDir dir;
  const auto root = test::copy_mcp_fixture(dir);
  // The ids in the planted files serve as markers: if one turns up in known_ids, the loader has
  // read a file it had to leave alone.
  test::write_file(dir / "outside.md", "---\nid: secret\ntitle: Secret\n---\nOutside the project.\n");
  fs::create_symlink(dir / "outside.md", root / "codex/characters/x.md");
  fs::create_symlink(dir / "outside.md", root / "manuscript/linked.md");
  fs::create_symlink(dir / "outside.md", root / "trash/linked.md");
  fs::create_directories(dir / "elsewhere");
  test::write_file(dir / "elsewhere/y.md", "---\nid: secret2\n---\nx\n");
  // Here the link is the folder, and y.md inside it is a regular file. A check of the file alone
  // would let it in, so the folder has to be refused before it is listed.
  fs::create_directory_symlink(dir / "elsewhere", root / "codex/lore/elsewhere");
  // A plain open of a fifo for reading blocks until something opens it for writing. Nothing does
  // here, so a loader that opened it that way would hang instead of failing.
  ASSERT_EQ(::mkfifo((root / "codex/characters/fifo.md").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((root / "codex/lore/pipe.md").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((root / "trash/pipe.md").c_str(), 0600), 0);
  // Larger than a document may be, as the app has it (sparse: small on disk).
  for (const auto& [rel, id] : {std::pair{"manuscript/video.md", "huge1"}, std::pair{"codex/places/video.md", "huge2"}}) {
    test::write_file(root / rel, std::string("---\nid: ") + id + "\ntitle: Video\n---\n");
    // One byte above 20 MiB, 20971521 bytes. The front matter stays at the start and zero bytes
    // fill the rest, so a reader that merely cut the file at the limit would still find the id.
    fs::resize_file(root / rel, 20ull * 1024 * 1024 + 1);
  }
  // Taken after everything is planted, so that a difference at the end can only come from the
  // load.
  const std::string before = test::tree_fingerprint(root);

  auto store = make_read_only_fs();
  auto view = load_project_view(*store, root.string());
  ASSERT_TRUE(view.ok());
  EXPECT_FALSE(view->known_ids.contains("secret"));
  EXPECT_FALSE(view->known_ids.contains("secret2"));
  EXPECT_FALSE(view->known_ids.contains("huge1"));
  EXPECT_FALSE(view->known_ids.contains("huge2"));
  // Eight entries and eight scenes are what the fixture holds on its own, as the lists in the
  // first test show, so nothing planted was added and nothing real was lost.
  EXPECT_EQ(view->entries.size(), 8u);
  EXPECT_EQ(view->scenes.size(), 8u);
  EXPECT_EQ(test::tree_fingerprint(root), before);
}

// The read-only layer, except that a file written "later" appears on disk after
// the given number of reads of its path: a save that removes the file and
// writes it anew.
class LateFileFs final : public ProjectFs {
 public:
  LateFileFs(Path path, int reads_before, std::string text)
      : path_(std::move(path)), reads_before_(reads_before), text_(std::move(text)) {}
  int reads() const { return reads_; }

  // Only reads of path_ are counted, and the count is compared before it goes up. With
  // reads_before_ at 2 the first two reads find nothing; the third sees the count at 2, writes the
  // file and then reads it. The count passes that value once, so the file is written once.
  FsResult<std::string> read_regular_capped(const Path& path, std::uint64_t max) override {
    if (path == path_ && reads_++ == reads_before_) test::write_file(path_, text_);
    return inner_.read_regular_capped(path, max);
  }
  // The overrides from here on only pass the call to inner_. A read that goes through them is not
  // counted and does not make the file appear.
  FsResult<std::string> read(const Path& p) override { return inner_.read(p); }
  FsResult<std::string> read_capped(const Path& p, std::uint64_t max) override { return inner_.read_capped(p, max); }
  FsStatus write_new(const Path& p, std::string_view b) override { return inner_.write_new(p, b); }
  FsStatus rename(const Path& a, const Path& b) override { return inner_.rename(a, b); }
  FsStatus sync_dir(const Path& p) override { return inner_.sync_dir(p); }
  FsStatus create_dir_all(const Path& p) override { return inner_.create_dir_all(p); }
  FsStatus append(const Path& p, std::string_view b) override { return inner_.append(p, b); }
  FsResult<std::vector<FsEntry>> list_dir(const Path& p) override { return inner_.list_dir(p); }
  FsStatus remove_file(const Path& p) override { return inner_.remove_file(p); }
  FsStatus remove_dir(const Path& p) override { return inner_.remove_dir(p); }
  FsResult<std::optional<FsEntry>> stat(const Path& p) override { return inner_.stat(p); }
  FsResult<bool> is_link(const Path& p) override { return inner_.is_link(p); }
  FsStatus remove_link(const Path& p) override { return inner_.remove_link(p); }
  FsResult<std::unique_ptr<WatchHandle>> watch(const Path& p, WatchHandler h) override {
    return inner_.watch(p, std::move(h));
  }

 private:
  // Refuses writes itself, which is why the late file is written with the test helper and not
  // through this layer.
  ReadOnlyProjectFs inner_;
  Path path_;
  // At 0 the file is written ahead of the very first read.
  int reads_before_;
  std::string text_;
  // Includes the reads that found nothing, so it tells how many attempts were made.
  int reads_ = 0;
};

TEST(ProjectViewLoader, RetriesADocumentThatIsMissingForAMoment) {
  struct Case {
    const char* what;
    int reads_before;  // reads of the path before the file is there
    bool fifo;         // something other than a regular file stands there
    bool read;
    int reads;
  };
  // The third case fixes the limit: after five misses the reader gives up, and the file would have
  // come with the sixth read. A fifo ends the attempts after one read, so the late write set for
  // it is never reached.
  const std::vector<Case> cases = {
      {"there at once", 0, false, true, 1},
      {"back after two reads", 2, false, true, 3},
      {"back too late", 5, false, false, 5},
      {"a fifo is not waited for", 5, true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const Path path = dir / "scene.md";
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    LateFileFs late(path, c.reads_before, "---\nid: s-a\n---\nText.\n");
    const auto doc = view_read_doc(late, path);
    EXPECT_EQ(doc.has_value(), c.read);
    if (doc) {
      EXPECT_EQ(doc->body, "Text.\n");
    }
    // The exact count matters as much as the outcome: too many reads would mean waiting for
    // something that is not going to appear.
    EXPECT_EQ(late.reads(), c.reads);
  }
}

}  // namespace
}  // namespace vorin::mcp
