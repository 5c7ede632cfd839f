#include "mcp/project_view_loader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "mcp/read_only_fs.hpp"
#include "support/mcp_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::mcp {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::vector<std::string> scene_paths(const ProjectView& view) {
  std::vector<std::string> paths;
  for (const auto& scene : view.scenes) paths.push_back(scene.path);
  return paths;
}

std::vector<std::string> entry_ids(const ProjectView& view) {
  std::vector<std::string> ids;
  for (const auto& entry : view.entries) ids.push_back(entry.entry.id);
  return ids;
}

TEST(ProjectViewLoader, BuildsTheFixtureInBinderAndEntryOrder) {
  TempDir dir;
  const auto root = test::copy_mcp_fixture(dir);
  auto store = new_read_only_fs();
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
    ASSERT_EQ(view.folders.size(), 3u);
    EXPECT_EQ(view.folders[0].title, "Part Two");
    EXPECT_EQ(view.folders[1].title, "Part One");
    EXPECT_EQ(view.folders[1].synopsis, "Before the storm.");
    EXPECT_EQ(view.folders[2].title, "inner");
    EXPECT_EQ(view.folders[2].depth, 1u);
    EXPECT_EQ(view.folders[2].parent, 1u);
    EXPECT_EQ(view.folders[2].id, std::nullopt);

    const ViewScene& b = view.scenes[2];
    EXPECT_EQ(b.title, "b");  // a blank title gives the file name
    EXPECT_EQ(b.status, "revised");
    const ViewScene& apple = view.scenes[4];
    EXPECT_EQ(apple.title, "apple");
    EXPECT_EQ(apple.id, std::nullopt);
    EXPECT_EQ(apple.front_matter(), nlohmann::json::object());
    EXPECT_EQ(view.scenes[5].id, std::nullopt);  // an id with spaces is no id

    EXPECT_EQ(entry_ids(view), (std::vector<std::string>{"anna", "bob", "jonah", "mara", "zed", "lighthouse",
                                                         "tides", "gull"}));
    for (const char* id : {"f-one", "f-two", "prologue", "s-a", "s-old", "gull", "tides"}) {
      EXPECT_TRUE(view.known_ids.contains(id)) << id;
    }
    for (const char* id : {"tmpcopy", "conflicted", "wrong-kind"}) EXPECT_FALSE(view.known_ids.contains(id)) << id;
  }
}

TEST(ProjectViewLoader, RefusesFoldersThatAreNoProject) {
  TempDir dir;
  fs::create_directories(dir / "bad-yaml");
  test::write_file(dir / "bad-yaml/vorin.yaml", "id: [unclosed\n");
  fs::create_directories(dir / "latin1");
  test::write_file(dir / "latin1/vorin.yaml", "id: ab12cd34\ntitle: Caf\xE9\n");
  fs::create_directories(dir / "linked");
  fs::create_directories(dir / "real");
  test::write_file(dir / "real/vorin.yaml", "format: 1\nid: ab12cd34\ntitle: Real\n");
  fs::create_symlink(dir / "real/vorin.yaml", dir / "linked/vorin.yaml");
  auto store = new_read_only_fs();
  for (const char* name : {"missing", "bad-yaml", "latin1", "linked"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(load_project_view(*store, (dir / name).string()).ok());
  }
  auto real = load_project_view(*store, (dir / "real").string());
  ASSERT_TRUE(real.ok());
  EXPECT_TRUE(real->scenes.empty());
}

TEST(ProjectViewLoader, TakesTheFolderNameWhenTheTitleIsBlank) {
  TempDir dir;
  fs::create_directories(dir / "My Book/manuscript");
  test::write_file(dir / "My Book/vorin.yaml", "format: 1\nid: ab12cd34\ntitle: ''\n");
  auto store = new_read_only_fs();
  for (const std::string& typed : {(dir / "My Book").string(), (dir / "My Book").string() + "/"}) {
    auto view = load_project_view(*store, typed);
    ASSERT_TRUE(view.ok());
    EXPECT_EQ(view->title, "My Book");
  }
}

TEST(ProjectViewLoader, LeavesOutLinksFifosAndOversizedFiles) {
  TempDir dir;
  const auto root = test::copy_mcp_fixture(dir);
  test::write_file(dir / "outside.md", "---\nid: secret\ntitle: Secret\n---\nOutside the project.\n");
  fs::create_symlink(dir / "outside.md", root / "codex/characters/x.md");
  fs::create_symlink(dir / "outside.md", root / "manuscript/linked.md");
  fs::create_symlink(dir / "outside.md", root / "trash/linked.md");
  fs::create_directories(dir / "elsewhere");
  test::write_file(dir / "elsewhere/y.md", "---\nid: secret2\n---\nx\n");
  fs::create_directory_symlink(dir / "elsewhere", root / "codex/lore/elsewhere");
  ASSERT_EQ(::mkfifo((root / "codex/characters/fifo.md").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((root / "codex/lore/pipe.md").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((root / "trash/pipe.md").c_str(), 0600), 0);
  const std::string before = test::tree_fingerprint(root);

  auto store = new_read_only_fs();
  auto view = load_project_view(*store, root.string());
  ASSERT_TRUE(view.ok());
  EXPECT_FALSE(view->known_ids.contains("secret"));
  EXPECT_FALSE(view->known_ids.contains("secret2"));
  EXPECT_EQ(view->entries.size(), 8u);
  EXPECT_EQ(view->scenes.size(), 8u);
  EXPECT_EQ(test::tree_fingerprint(root), before);
}

}  // namespace
}  // namespace vorin::mcp
