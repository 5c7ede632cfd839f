// Where the file choosers start, and the remembered folder on disk.

#include "shell/logic/chooser_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/temp_folder.hpp"

namespace vorin {
namespace {

using std::filesystem::path;

TEST(ChooserFolder, StartsInTheFirstFolderThatStillExists) {
  const std::set<path> folders = {"/home/ana", "/home/ana/Documents", "/home/ana/Books"};
  const auto is_folder = [&](const path& p) { return folders.count(p) > 0; };
  struct Case {
    std::optional<path> last, documents, home, want;
  };
  const Case cases[] = {
      {path("/home/ana/Books"), path("/home/ana/Documents"), path("/home/ana"), path("/home/ana/Books")},
      // The last folder was removed since, or was never absolute.
      {path("/home/ana/Gone"), path("/home/ana/Documents"), path("/home/ana"), path("/home/ana/Documents")},
      {path("Books"), path("/home/ana/Documents"), path("/home/ana"), path("/home/ana/Documents")},
      {std::nullopt, path("/home/ana/Documents"), path("/home/ana"), path("/home/ana/Documents")},
      // No documents folder configured, or it does not exist.
      {std::nullopt, std::nullopt, path("/home/ana"), path("/home/ana")},
      {std::nullopt, path("/home/ana/Dokumen"), path("/home/ana"), path("/home/ana")},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooser_start_folder(c.last, c.documents, c.home, is_folder), c.want)
        << (c.last ? c.last->string() : "-") << " " << (c.documents ? c.documents->string() : "-");
  }
}

TEST(ChooserFolder, RemembersTheFolderHoldingThePick) {
  EXPECT_EQ(folder_of_pick("/home/ana/Books/Novel"), path("/home/ana/Books"));
  EXPECT_EQ(folder_of_pick("/home/ana/Books/Novel/"), path("/home/ana/Books"));
  EXPECT_EQ(folder_of_pick("/home/ana/book.epub"), path("/home/ana"));
  EXPECT_EQ(folder_of_pick("book.epub"), std::nullopt);
}

using ChooserFolderFile = testing_support::TempFolderTest;

TEST_F(ChooserFolderFile, WritesAndReadsTheRememberedFolder) {
  const path file = root_ / "config" / "chooser-folder.json";
  EXPECT_EQ(read_chooser_folder(file), std::nullopt);
  ASSERT_TRUE(write_chooser_folder(file, "/home/ana/Books"));
  EXPECT_EQ(read_chooser_folder(file), path("/home/ana/Books"));
  ASSERT_TRUE(write_chooser_folder(file, "/home/ana/Älter Ordner"));
  EXPECT_EQ(read_chooser_folder(file), path("/home/ana/Älter Ordner"));
  // The write goes through a temporary beside the file: nothing is left behind.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1u);
  // A damaged or foreign file reads as nothing remembered.
  for (const char* text : {"{\"folder\": \"relative\"}", "{\"folder\": 3}", "not json", "[]"}) {
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_EQ(read_chooser_folder(file), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace vorin
