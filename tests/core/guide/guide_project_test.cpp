// The built-in guide: its built shape, which markers and folders make it rebuild (and where the
// old folder goes), its texts, and which paths are guide folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/editing/doc_operations.hpp"
#include "core/editing/binder_operations.hpp"
#include "core/files/disk_fs.hpp"
#include "core/guide/guide_project.hpp"
#include "core/guide/guide_texts.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;


// Builds guides into a temporary data folder with write_guide_project, then checks them both as
// opened projects and as files on disk. The tests of one fixture object call write() repeatedly
// over the same folder, altering the marker or files in between, so each call meets what the last
// one left. A guide that cannot be kept is moved aside under a numbered name, where the tests look
// for its files. shape_of flattens an opened project's binder into titles that can be compared
// with a table.
struct Built {
  std::vector<std::string> chapters;
  std::vector<std::vector<std::string>> scenes;
  std::string first_body;
};

Built shape_of(OpenProject& project) {
  Built built;
  const BinderTree tree = binder_tree(project);
  for (const BinderNode& chapter : tree.manuscript.children) {
    built.chapters.push_back(chapter.title);
    // Added even for a chapter without scenes, so that scenes[i] always belongs to chapters[i].
    built.scenes.emplace_back();
    for (const BinderNode& scene : chapter.children) {
      built.scenes.back().push_back(scene.title);
      // Holds the first body that is not empty, in binder order; once it is found, no further
      // document is read.
      if (built.first_body.empty()) built.first_body = doc_read(project, scene.id).value().body;
    }
  }
  return built;
}

// GoogleTest makes a new fixture for each test, so every test starts with an empty data folder.
class GuideProject : public ::testing::Test {
 protected:
  Result<OpenProjectPtr> write(GuideLanguage language = GuideLanguage::English) {
    return write_guide_project(fs_, data_.path(), language);
  }
  fs::path guide(const char* name = "en") const { return data_.path() / "guide" / name; }
  void plant_marker(const std::string& text) const { test::write_file(guide() / ".vorin" / "guide-version", text); }

  test::TempDir data_;
  std::shared_ptr<ProjectFs> fs_ = std::make_shared<DiskFs>();
};

TEST_F(GuideProject, BuildsFourChaptersOfLessonsWithTheirMarker) {
  struct Case {
    GuideLanguage language;
    const char* folder;
    std::vector<std::string> chapters;
    std::string first_scene;
    std::string last_scene;
    std::string first_words;
  };
  const std::vector<Case> cases = {
      {GuideLanguage::English, "en", {"Writing", "Seeing your book", "Going back and planning", "Gathering and sharing"},
       "Start here", "The story in time", "Welcome to Vorin."},
      {GuideLanguage::Indonesian, "id",
       {"Menulis", "Melihat bukumu", "Kembali dan merencanakan", "Mengumpulkan dan membagikan"}, "Mulai di sini",
       "Cerita dalam waktu", "Selamat datang di Vorin."},
  };
  // Both languages are built into the same data folder, as the siblings guide/en and guide/id.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    auto opened = write(c.language);
    ASSERT_TRUE(opened.ok()) << opened.error().display();
    const Built built = shape_of(*opened.value());
    EXPECT_EQ(built.chapters, c.chapters);
    // Asserted rather than expected, because the lines below index the four chapters.
    ASSERT_EQ(built.scenes.size(), 4u);
    EXPECT_EQ(built.scenes[0].size(), 3u);
    EXPECT_EQ(built.scenes[1].size(), 3u);
    EXPECT_EQ(built.scenes[2].size(), 3u);
    EXPECT_EQ(built.scenes[3].size(), 4u);
    EXPECT_EQ(built.scenes[0].front(), c.first_scene);
    EXPECT_EQ(built.scenes[3].back(), c.last_scene);
    EXPECT_TRUE(built.first_body.starts_with(c.first_words)) << built.first_body.substr(0, 40);
    EXPECT_EQ(test::read_file(guide(c.folder) / ".vorin" / "guide-version"), "13\n");
    // The building folder must be gone once the guide is in place.
    EXPECT_FALSE(fs::exists(data_.path() / "guide" / (std::string(c.folder) + ".building")));
    const std::string yaml = test::read_file(guide(c.folder) / "vorin.yaml");
    EXPECT_NE(yaml.find(c.language == GuideLanguage::English ? "Learn Vorin" : "Belajar Vorin"), std::string::npos);
  }
}

TEST_F(GuideProject, OutdatedOrBrokenGuidesAreRetiredAndRebuiltCurrentOnesOpenAsTheyAre) {
  struct Case {
    const char* what;
    std::string marker;  // empty: no marker file
    bool rebuilt;
  };
  // A guide is kept when its marker reads as a number of at least 13, with or without the line
  // feed. 4294967296 is 2^32, which cut to 32 bits would be 0; it counts as outdated although it
  // is larger than the accepted 14.
  const std::vector<Case> cases = {
      {"marker 12", "12\n", true}, {"marker text", "thirteen\n", true}, {"marker 14", "14\n", false},
      {"marker 13 without a line feed", "13", false}, {"no marker", "", true},
      {"marker past 32 bits", "4294967296\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the retired folders of the previous case too, so that a rebuild here always retires
    // to en.old-1.
    fs::remove_all(data_.path() / "guide");
    {
      auto first = write();
      ASSERT_TRUE(first.ok());
    }
    // This extra file tells the two outcomes apart: it stays in the guide when that is opened as
    // it is, and moves to en.old-1 when the guide is rebuilt.
    test::write_file(guide() / "manuscript" / "mine.md", "my own words\n");
    // The build has just written a current marker; it has to go, or the case without a marker
    // would find one.
    fs::remove(guide() / ".vorin" / "guide-version");
    if (!c.marker.empty()) plant_marker(c.marker);
    auto opened = write();
    ASSERT_TRUE(opened.ok()) << opened.error().display();
    EXPECT_EQ(fs::exists(guide() / "manuscript" / "mine.md"), !c.rebuilt);
    EXPECT_EQ(fs::exists(data_.path() / "guide" / "en.old-1" / "manuscript" / "mine.md"), c.rebuilt);
    // A kept guide keeps the marker it had, such as 14, so the current one is expected only after
    // a rebuild.
    if (c.rebuilt) EXPECT_EQ(test::read_file(guide() / ".vorin" / "guide-version"), "13\n");
  }
}

TEST_F(GuideProject, RetiredFoldersTakeTheFirstFreeNumber) {
  ASSERT_TRUE(write().ok());
  plant_marker("12\n");
  // An empty folder still takes up its number: the guide goes to en.old-2 and en.old-1 stays
  // empty.
  fs::create_directories(data_.path() / "guide" / "en.old-1");
  ASSERT_TRUE(write().ok());
  EXPECT_TRUE(fs::exists(data_.path() / "guide" / "en.old-2" / "vorin.yaml"));
  EXPECT_TRUE(fs::is_empty(data_.path() / "guide" / "en.old-1"));
}

// The steps build on one another, so their order fixes the numbers: the first retires to en.old-1,
// the second to en.old-2. The last retires no guide, hence no en.old-3, while the building folder
// is numbered in a series of its own.
TEST_F(GuideProject, StrayFoldersAreRetiredOrRemovedBeforeTheBuild) {
  // Files but no project file: retired.
  test::write_under(guide() / "notes.txt", "kept\n");
  ASSERT_TRUE(write().ok());
  EXPECT_EQ(test::read_file(data_.path() / "guide" / "en.old-1" / "notes.txt"), "kept\n");

  // A project file that does not parse: retired too.
  test::write_file(guide() / "vorin.yaml", "title: [unclosed\n");
  ASSERT_TRUE(write().ok());
  EXPECT_TRUE(fs::exists(data_.path() / "guide" / "en.old-2" / "vorin.yaml"));

  // An empty guide folder is simply replaced; a leftover building folder is retired.
  fs::remove_all(guide());
  fs::create_directories(guide());
  test::write_under(data_.path() / "guide" / "en.building" / "half.md", "half\n");
  auto opened = write();
  ASSERT_TRUE(opened.ok()) << opened.error().display();
  EXPECT_TRUE(fs::exists(guide() / "vorin.yaml"));
  EXPECT_EQ(test::read_file(data_.path() / "guide" / "en.building.old-1" / "half.md"), "half\n");
  EXPECT_FALSE(fs::exists(data_.path() / "guide" / "en.old-3"));
}

TEST(GuideTexts, EachLessonIsTitledAndOfItsLength) {
  for (GuideLanguage language : {GuideLanguage::English, GuideLanguage::Indonesian}) {
    std::size_t count = 0;
    for (const GuideChapter& chapter : guide_chapters(language)) {
      for (std::string_view lesson : chapter.lessons) {
        ++count;
        SCOPED_TRACE(std::string(lesson.substr(0, lesson.find('\n'))));
        EXPECT_TRUE(lesson.starts_with("# "));
        // Sizes are in bytes, so a character outside ASCII counts more than once.
        EXPECT_GE(lesson.size(), 800u);
        EXPECT_LE(lesson.size(), 2200u);
        EXPECT_TRUE(lesson.ends_with("\n"));
        EXPECT_EQ(lesson.find('\r'), std::string_view::npos);
      }
    }
    // The same total as the built guide's chapters of 3, 3, 3 and 4 scenes.
    EXPECT_EQ(count, 13u);
  }
}

TEST(GuideLanguage, NamesTheGuideFoldersByTextComponentsAndLinks) {
  test::TempDir data;
  fs::create_directories(data / "guide/en");
  fs::create_directories(data / "guide/id");
  // The link's own name says nothing of a language; only following it to guide/id gives the
  // answer.
  fs::create_symlink(data / "guide/id", data / "linked");
  const fs::path root = data.path();
  struct Case {
    fs::path path;
    std::optional<GuideLanguage> answer;
  };
  // The doubled slash must not matter, as the components are the same. The name has to match
  // whole: en.old-1 begins with en, yet a retired guide is not a guide folder.
  const std::vector<Case> cases = {
      {root / "guide/en", GuideLanguage::English},
      {root / "guide/id", GuideLanguage::Indonesian},
      {root / "guide//id", GuideLanguage::Indonesian},
      {root / "linked", GuideLanguage::Indonesian},
      {root / "guide/fr", std::nullopt},
      {root / "guide", std::nullopt},
      {root / "guide/en.old-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(guide_language(root, c.path), c.answer) << c.path;
}

}  // namespace
}  // namespace vorin
