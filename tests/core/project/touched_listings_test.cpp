// A big touched folder is listed while the change writes its folder file: what the
// rescan takes must be the listing taken after that write.

#include "core/project/touched_listings.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/binder/walk_filter.hpp"
#include "core/project/open_project.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// The inode goes into the stamp and the other stamp values are fixed, so two entries of one name
// differ only by the inode passed in.
FsEntry file_entry(std::string name, std::uint64_t inode) {
  FsEntry entry;
  entry.name = std::move(name);
  entry.is_file = true;
  entry.len = 10;
  entry.stamp = FileStamp{1, inode, 10, 5, 5};
  return entry;
}

// Used for the failure message only: names alone can't tell the old folder file from the new one,
// so the check itself compares whole entries.
std::vector<std::string> names_of(const std::vector<FsEntry>& entries) {
  std::vector<std::string> names;
  for (const FsEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// What the rescan looks at in a listing: the entries the walks take and the folder file
// (a temporary file of the write may be listed or not, and is skipped either way).
std::vector<FsEntry> looked_at(const std::vector<FsEntry>& entries) {
  std::vector<FsEntry> kept;
  for (const FsEntry& entry : entries) {
    // The name test lets the folder file through whatever the walk filter says of it; the count of
    // kScenes + 1 in the last test relies on this.
    if (!is_skipped_listed_entry(entry) || entry.name == kFolderFileName) kept.push_back(entry);
  }
  return kept;
}

TEST(TouchedListings, TheFolderFileEntryIsTheOneLookedAtLast) {
  // Same name, inodes 1 and 2: a case that expects new_file fails if the old entry is left in
  // place.
  const FsEntry old_file = file_entry(std::string(kFolderFileName), 1);
  const FsEntry new_file = file_entry(std::string(kFolderFileName), 2);
  struct Case {
    const char* what;
    std::vector<FsEntry> listed;
    std::optional<FsEntry> now;
    std::vector<FsEntry> expected;
  };
  // In byte order "A" comes before "_" and "_" before "z", so a folder file missing from the
  // listing has to go in between a and tmp, not at the end.
  const FsEntry a = file_entry("A scene.md", 10), z = file_entry("z scene.md", 11), tmp = file_entry("_folder.yaml.7-1.vorin-tmp", 12);
  const std::vector<Case> cases = {
      {"rewritten", {a, old_file, z}, new_file, {a, new_file, z}},
      {"rewritten, its temporary listed", {a, old_file, tmp, z}, new_file, {a, new_file, tmp, z}},
      {"made after the listing", {a, tmp, z}, new_file, {a, new_file, tmp, z}},
      {"made in an empty folder", {}, new_file, {new_file}},
      {"gone since the listing", {a, old_file, z}, std::nullopt, {a, z}},
      {"never there", {a, z}, std::nullopt, {a, z}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The replacement edits the vector in place and the case is const, so it works on a copy.
    std::vector<FsEntry> entries = c.listed;
    replace_folder_file_entry(entries, c.now);
    EXPECT_EQ(entries, c.expected) << ::testing::PrintToString(names_of(entries));
  }
}

TEST(TouchedListings, ABigFolderListedBeforeItsFolderFileIsWrittenGivesTheListingAfterIt) {
  constexpr int kScenes = 300;
  test::FileList files = {
      {"manuscript/_folder.yaml", "id: root0001\ntitle: Manuscript\norder: [part0001]\n"},
      {"manuscript/Part 1/_folder.yaml", "id: part0001\ntitle: Part 1\n"},
  };
  for (int i = 0; i < kScenes; ++i) {
    char id[16];
    // Seven padded digits after the "s" make eight characters, so scene 2 gets s0000002, the id
    // that the later folder file names in its order.
    std::snprintf(id, sizeof id, "s%07d", i);
    files.push_back({"manuscript/Part 1/scene " + std::to_string(i) + ".md",
                     "---\nid: " + std::string(id) + "\ntitle: Scene\n---\nWords.\n"});
  }
  test::TempDir dir;
  test::write_project(dir.path(), files);
  auto project = test::open_for_test(dir.path());
  auto guard = project_lock(*project);
  TouchedListings listings;
  // Started before the write below, so the listing may have met the old folder file. Folders are
  // given here by id, but holds and take ask by path.
  listings.start(*guard, {"part0001", "root0001"});
  ASSERT_TRUE(project_files_write_recorded(guard->files, "manuscript/Part 1/_folder.yaml",
                                           "id: part0001\ntitle: Part 1\norder: [s0000002]\n")
                  .ok());
  // The reference listing, made once the write is done; nothing in the test changes the folder
  // between this and the take.
  auto now = project_files_list_dir(guard->files, "manuscript/Part 1");
  ASSERT_TRUE(now.ok());
  EXPECT_TRUE(listings.holds("manuscript/Part 1"));
  EXPECT_FALSE(listings.holds("manuscript")) << "a small folder is not listed here";
  auto taken = listings.take(guard->files, "manuscript/Part 1");
  ASSERT_TRUE(taken.has_value());
  EXPECT_FALSE(listings.holds("manuscript/Part 1")) << "taken";
  EXPECT_EQ(looked_at(*taken), looked_at(now.value()));
  // 300 scenes and the folder file make 301, which also rules out two empty listings passing as
  // equal.
  EXPECT_EQ(looked_at(*taken).size(), kScenes + 1u);
  EXPECT_FALSE(listings.take(guard->files, "manuscript/Part 1").has_value()) << "taken once";
  EXPECT_FALSE(listings.take(guard->files, "manuscript").has_value()) << "a small folder is left to the rescan";
}

}  // namespace
}  // namespace vorin
