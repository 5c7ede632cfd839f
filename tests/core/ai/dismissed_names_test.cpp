// The dismissed codex names of a project: stored normalised, sorted and
// once each; the file's text; a file without its version still reads.

#include <gtest/gtest.h>

#include "core/ai/codex_candidates.hpp"
#include "core/ai/dismissed_names.hpp"
#include "core/files/disk_fs.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

// Both calls write the same list, so the second has to merge with the first. The two spellings of
// Mara Voss become one entry, and the empty and blank names are dropped. Order is by bytes:
// "élodie" begins with 0xC3, above every ASCII letter, so it comes after "mara voss".
TEST(AiDismissedNames, AreStoredTrimmedInLowerCaseSortedAndOnce) {
  TempDir dir;
  const auto disk = make_disk_fs();
  ASSERT_TRUE(dismiss_codex_names(*disk, dir.path(), {"  Mara Voss ", "ÉLODIE", "", "   "}).ok());
  ASSERT_TRUE(dismiss_codex_names(*disk, dir.path(), {"mara voss", "Bram"}).ok());
  EXPECT_EQ(read_file(dismissed_names_path(dir.path())),
            "{\n  \"v\": 1,\n  \"names\": [\n    \"bram\",\n    \"mara voss\",\n    \"élodie\"\n  ]\n}\n");
  EXPECT_EQ(load_dismissed_names(*disk, dir.path()),
            (std::set<std::string, std::less<>>{"bram", "mara voss", "élodie"}));
}

// Only the names decide whether the text reads. A version of 7 is kept as it stands and an unknown
// member is passed over, but names that are missing or are not a list make the read fail.
TEST(AiDismissedNames, FileFormsReadAsTheyShould) {
  EXPECT_EQ(ser_dismissed(Dismissed{1, {}}), "{\n  \"v\": 1,\n  \"names\": []\n}\n");
  EXPECT_EQ(read_dismissed(R"({"names":["x"]})").value().names, std::vector<std::string>{"x"});
  EXPECT_EQ(read_dismissed(R"({"v":7,"names":["x"],"other":1})").value().v, 7u);
  EXPECT_FALSE(read_dismissed(R"({"v":1})").ok());
  EXPECT_FALSE(read_dismissed(R"({"v":1,"names":"x"})").ok());
}

TEST(AiDismissedNames, AnUnreadableListCountsAsEmptyAndIsReplacedOnTheNextDismiss) {
  TempDir dir;
  const auto disk = make_disk_fs();
  std::filesystem::create_directories(dir / ".vorin/ai");
  // Text that is not JSON neither fails the load nor blocks a later dismiss. The new list takes
  // the file's place and holds only the new name.
  write_file(dismissed_names_path(dir.path()), "not json");
  EXPECT_TRUE(load_dismissed_names(*disk, dir.path()).empty());
  ASSERT_TRUE(dismiss_codex_names(*disk, dir.path(), {"Ann"}).ok());
  EXPECT_EQ(load_dismissed_names(*disk, dir.path()), (std::set<std::string, std::less<>>{"ann"}));
}

}  // namespace
}  // namespace vorin::test

namespace vorin::test {
namespace {

TEST(AiDismissedNames, AreNeverWrittenThroughALinkedFolder) {
  TempDir dir;
  const auto root = dir / "book";
  std::filesystem::create_directories(root / ".vorin");
  std::filesystem::create_directories(dir / "outside");
  std::filesystem::create_directory_symlink(dir / "outside", root / ".vorin" / "ai");
  // The file system is bound to the book folder, while .vorin/ai inside it is a link leading out.
  // The dismiss has to report a failure and leave the link's target empty.
  const auto rooted = make_disk_fs()->within_root(root);
  ASSERT_TRUE(rooted);
  const Status dismissed = dismiss_codex_names(*rooted, root, {"Ann"});
  EXPECT_FALSE(dismissed.ok());
  EXPECT_TRUE(std::filesystem::is_empty(dir / "outside"));
}

}  // namespace
}  // namespace vorin::test
