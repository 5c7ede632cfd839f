/*
 * Checks the small helpers that importers build on: cleaning names and extensions, testing
 * characters, choosing the nearest of several paths, wording refusals, and reading files under a
 * size cap. The name helpers work on plain strings, while the last test needs a real temporary
 * folder because it deals with links and file types.
 */
#include "core/import/import_names.hpp"

#include <gtest/gtest.h>

#include "core/files/disk_fs.hpp"
#include "core/import/import_file_reads.hpp"
#include "core/import/import_refusal.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

TEST(ImportNames, StripOrderPrefix) {
  // Digits are removed only when a separator and some text follow. "007" and "2024" have no
  // separator, and "12 - " would leave an empty name, so they stay whole. An extension is not
  // touched: "2. Arrival.md" becomes "Arrival.md".
  const std::pair<const char*, const char*> cases[] = {
      {"01 - Opening", "Opening"}, {"2. Arrival.md", "Arrival.md"}, {"007", "007"},  {"12 - ", "12 - "},
      {"Chapter 3", "Chapter 3"},  {"3", "3"},                      {"10_ Notes", "Notes"}, {"2024", "2024"},
  };
  for (const auto& [name, stripped] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(strip_order_prefix(name), stripped);
  }
}

TEST(ImportNames, NormalizeExtension) {
  EXPECT_EQ(normalize_extension("PDF"), std::optional<std::string>("pdf"));
  EXPECT_EQ(normalize_extension("mp4"), std::optional<std::string>("mp4"));
  // A dot is not allowed inside an extension, so a double one is refused whole instead of being
  // cut to its last part. The length limit is ten characters: ten pass, eleven don't.
  EXPECT_EQ(normalize_extension("tar.gz"), std::nullopt);
  EXPECT_EQ(normalize_extension(""), std::nullopt);
  EXPECT_EQ(normalize_extension("abcdefghijk"), std::nullopt);
  EXPECT_EQ(normalize_extension("abcdefghij"), std::optional<std::string>("abcdefghij"));
}

TEST(ImportNames, ByteTestsAndPlaceholder) {
  // Here true means that a character outside the set was found. Lowercase letters, digits and
  // hyphens give false, while the capital and the space in "My photo" give true.
  EXPECT_FALSE(skip_slug_chars("my-photo-2"));
  EXPECT_TRUE(skip_slug_chars("My photo"));
  // The same sense for hex digits of either case: the "g" in "012g" gives true.
  EXPECT_FALSE(all_chars_match("0123456789abCDef"));
  EXPECT_TRUE(all_chars_match("012g"));
  EXPECT_TRUE(is_ascii_alnum('z'));
  EXPECT_FALSE(is_ascii_alnum('-'));
  EXPECT_EQ(picture_placeholder("a", "p-0123456789ab.png"), "![a](\xEE\x80\x80vorin-asset:p-0123456789ab.png\xEE\x80\x81)");
  EXPECT_TRUE(is_strict_file_name("Notes.pdf"));
  EXPECT_FALSE(is_strict_file_name("a/b"));
  EXPECT_FALSE(is_strict_file_name(".."));
}

TEST(ImportNames, NearestPathKeepsTheEarlierAmongEquals) {
  // Both candidates are one step from "a/b", one down and one up. A later path must be strictly
  // nearer to win, so the first stays.
  const NearestPath best = nearest_path("a/b", {"a/b/c/x.png", "a/x.png"}, NearestPath{5, ""});
  EXPECT_EQ(best.distance, 1u);
  EXPECT_EQ(best.path, "a/b/c/x.png");
  // Going from "a" to "b" takes one step up and one down. That 2 only equals the given distance,
  // so the given path is kept.
  EXPECT_EQ(nearest_path("a", {"b/x.png"}, NearestPath{2, "given"}).path, "given");
  EXPECT_EQ(folder_distance("book", "book/img"), 1u);
  EXPECT_EQ(folder_distance("book", "misc"), 2u);
  // The empty part between the two slashes is not counted as a folder.
  EXPECT_EQ(folder_distance("", "a//b"), 2u);
}

TEST(ImportNames, RefusalsCarryTheirSentence) {
  const AppError error = import_refusal(ImportRefusal::nested);
  EXPECT_EQ(error.kind(), ErrorKind::Invalid);
  // display() puts the "invalid request: " prefix before the sentence; message() below returns the
  // sentence alone.
  EXPECT_EQ(error.display(), "invalid request: the new project can't go inside the source, or the source inside it");
  EXPECT_EQ(import_refusal(ImportRefusal::scrivener_2).message(),
            "This is a Scrivener 2 project. Open it once in Scrivener 3, then import it.");
}

TEST(ImportFileReads, ReadsWithinTheCapAndTestsLinks) {
  test::TempDir dir;
  test::write_file(dir / "ten", "0123456789");
  test::write_file(dir / "eleven", "0123456789a");
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_directory_symlink(dir / "folder", dir / "link");
  auto fs = make_disk_fs();

  // The cap is inclusive. Ten bytes are read, while eleven give a successful result holding no
  // text, so callers must tell "too large" apart from an error such as the folder's.
  auto ten = read_text_fallible(*fs, dir / "ten", 10);
  ASSERT_TRUE(ten.ok());
  EXPECT_EQ(ten.value(), std::optional<std::string>("0123456789"));
  auto eleven = read_text_fallible(*fs, dir / "eleven", 10);
  ASSERT_TRUE(eleven.ok());
  EXPECT_EQ(eleven.value(), std::nullopt);
  auto folder = read_text_fallible(*fs, dir / "folder", 10);
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error().text, "not a regular file");

  EXPECT_FALSE(path_crosses_link(*fs, dir.path(), {}));
  // A part that doesn't exist doesn't count as a link, and neither does an empty list of parts.
  EXPECT_FALSE(path_crosses_link(*fs, dir.path(), {"folder", "missing"}));
  EXPECT_TRUE(path_crosses_link(*fs, dir.path(), {"link", "x.png"}));
}

}  // namespace
}  // namespace vorin
