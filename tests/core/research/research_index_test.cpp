// Listing the research folder: what is listed, in which order, what each item
// says, and lookups past the listing's cap.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/research/research_index.hpp"
#include "platform/json/json_io.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

// Reduces the items to their paths, so a comparison covers selection and order alone.
std::vector<std::string> paths_of(const std::vector<ResearchItem>& items) {
  std::vector<std::string> paths;
  for (const auto& item : items) paths.push_back(item.path);
  return paths;
}

TEST(ResearchIndex, ListsFilesByTitleInNaturalOrder) {
  TempDir dir;
  // The names mix the things that affect order: 2 sorts before 10 by number, case is ignored, and
  // the accent in the last image is folded away. The hidden file, the hidden folder and the
  // temporary file must not appear, while a nested folder is searched.
  write_project(dir.path(), {
                                {"research/Chapter 10.pdf", "%PDF-"},
                                {"research/chapter 2.pdf", "%PDF-"},
                                {"research/deep/er/\xC3\x89" "clair.png", "png"},
                                {"research/Eclair.png", "png"},
                                {"research/.DS_Store", "x"},
                                {"research/a.pdf.vorin-tmp", "x"},
                                {"research/.hidden/x.pdf", "x"},
                            });
  auto project = open_for_test(dir.path());
  ProjectGuard state = project_lock(*project);
  auto items = research_index_items(*state);
  // Streams the error's text, so a listing that fails tells why before value() is used.
  ASSERT_TRUE(items.ok()) << items.error().display();
  // Equal keys ("eclair") fall back to the path.
  EXPECT_EQ(paths_of(items.value()), (std::vector<std::string>{"research/chapter 2.pdf", "research/Chapter 10.pdf",
                                                               "research/Eclair.png",
                                                               "research/deep/er/\xC3\x89" "clair.png"}));
}

TEST(ResearchIndex, WhatEachItemSays) {
  // A title of nothing but spaces counts as missing, so the item is expected to show the file's
  // stem, "ideas".
  const std::string ideas = "---\nid: note1\ntitle: \"   \"\n---\nx\n";
  // The spaces around the source are expected to be trimmed.
  const std::string big = "---\nid: note2\ntitle: Big ideas\nsource: \" https://a.example/p \"\n"
                          "fetched: 2024-05-01T10:00:00Z\n---\n";
  // A blank source and a fetched value that is a number both read as absent, without costing the
  // note its id or title.
  const std::string blank = "---\nid: note3\ntitle: B\nsource: \"  \"\nfetched: 12\n---\n";
  TempDir dir;
  write_project(dir.path(), {{"research/ideas.md", ideas}, {"research/big.md", big}, {"research/blank.md", blank},
                             {"research/archive", "data"}});
  // Grows the file to exactly 20 MiB, 20 × 1,048,576 bytes, without writing the content out. At
  // this size the boolean in the expected item is still false; the PDF of 25,000,000 bytes below
  // has it true.
  std::filesystem::resize_file(dir.path() / "research/archive", 20971520);
  write_file(dir.path() / "research/Scan.PDF", "%PDF-");
  std::filesystem::resize_file(dir.path() / "research/Scan.PDF", 25'000'000);
  auto project = open_for_test(dir.path());
  ProjectGuard state = project_lock(*project);
  const auto listing = research_index_scan(*state);
  ASSERT_TRUE(listing.ok()) << listing.error().display();
  // Ordered by title, not path: "B" from blank.md precedes "Big ideas" from big.md, though the
  // paths sort the other way round.
  const std::vector<ResearchItem> expected = {
      {"research/archive", ResearchKind::Other, "archive", std::nullopt, 20971520, false, std::nullopt, std::nullopt},
      {"research/blank.md", ResearchKind::Note, "B", "note3", static_cast<std::uint32_t>(blank.size()), false, std::nullopt, std::nullopt},
      {"research/big.md", ResearchKind::Note, "Big ideas", "note2", static_cast<std::uint32_t>(big.size()), false, "https://a.example/p",
       "2024-05-01T10:00:00Z"},
      {"research/ideas.md", ResearchKind::Note, "ideas", "note1", static_cast<std::uint32_t>(ideas.size()), false, std::nullopt, std::nullopt},
      {"research/Scan.PDF", ResearchKind::Pdf, "Scan", std::nullopt, 25'000'000, true, std::nullopt, std::nullopt},
  };
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(listing.value().items.size(), expected.size());
  // Comparing the JSON text covers the fields as they are serialized, and a mismatch prints both
  // items in full.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(to_json_string(listing.value().items[i]), to_json_string(expected[i]));
}

TEST(ResearchIndex, AMissingOrLinkedFolderListsNothing) {
  TempDir dir;
  write_project(dir.path(), {{"elsewhere/a.pdf", "%PDF-"}});
  auto project = open_for_test(dir.path());
  {
    // The inner block gives the lock back before the folder is changed and the project is locked
    // again. With no research folder, the scan succeeds and is empty.
    ProjectGuard state = project_lock(*project);
    EXPECT_TRUE(research_index_scan(*state).value().items.empty());
  }
  // The link leads to a folder with a PDF in it, so an empty result shows that a linked research
  // folder isn't followed.
  std::filesystem::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "research");
  ProjectGuard state = project_lock(*project);
  EXPECT_TRUE(research_index_scan(*state).value().items.empty());
}

TEST(ResearchIndex, PathsPastTheListingCapAreStillFound) {
  TempDir dir;
  write_project(dir.path(), {});
  std::filesystem::create_directories(dir.path() / "research");
  // Twenty files more than the listing holds, so some can be found only through the full list.
  const std::size_t total = kResearchListingCap + 20;
  for (std::size_t i = 0; i < total; ++i) {
    write_file(dir.path() / "research" / ("file " + std::to_string(i) + ".pdf"), "%PDF-");
  }
  auto project = open_for_test(dir.path());
  ProjectGuard state = project_lock(*project);
  const auto items = research_index_items(*state);
  ASSERT_TRUE(items.ok());
  // The item list isn't cut at the cap; research_listing_of does that afterwards.
  ASSERT_EQ(items.value().size(), total);
  const ResearchListing listing = research_listing_of(items.value());
  ASSERT_EQ(listing.items.size(), kResearchListingCap);
  EXPECT_EQ(listing.items.front().path, "research/file 0.pdf");
  // Natural order places "file N" at index N, so the last item kept is the cap minus one. Plain
  // text order would put "file 10" before "file 2" and break this.
  EXPECT_EQ(listing.items.back().path, "research/file " + std::to_string(kResearchListingCap - 1) + ".pdf");
  const std::string last = "research/file " + std::to_string(total - 1) + ".pdf";
  // The last file lies beyond the listing's cut, so the lookup has to work on the full items.
  EXPECT_TRUE(research_item_at_path(items.value(), last).ok());
  EXPECT_EQ(research_item_at_path(items.value(), "research/none.pdf").error().kind(), ErrorKind::NotFound);
}

}  // namespace
}  // namespace vorin::test
