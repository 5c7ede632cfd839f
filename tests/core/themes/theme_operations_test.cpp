// Theme files: which entries are listed and in what order, what a listed file carries, the
// names imports are stored under, imports that are refused, replaced or left alone, removals.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/disk_fs.hpp"
#include "core/themes/theme_names.hpp"
#include "core/themes/theme_operations.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;


// Keeps the listing's order, so comparisons check the sorting as well as the selection.
std::vector<std::string> names_of(const ThemesListing& listing) {
  std::vector<std::string> names;
  for (const ThemeFile& file : listing.files) names.push_back(file.file);
  return names;
}

// GoogleTest builds a fresh fixture for each test, so no test sees another's files. The `themes`
// folder isn't created here: a test that writes nothing there starts without one. `picked_` holds
// the files a user would choose to import, apart from the stored ones.
class ThemeFiles : public ::testing::Test {
 protected:
  fs::path themes() const { return dir_.path() / "themes"; }
  // Runs a real import and flattens the outcome to one string, so a table of cases can compare it.
  // Success gives `ok` and leaves the file stored; a failure gives the error's kind and message,
  // or its path when the message is empty.
  std::string refusal_of(const std::string& source, bool replace = false) {
    auto imported = theme_import(fs_, themes(), source, replace);
    if (imported) return "ok";
    const AppError& e = imported.error();
    return std::string(error_kind_text(e.kind())) + ": " + (e.message().empty() ? e.path() : e.message());
  }
  test::TempDir dir_;
  test::TempDir picked_;
  DiskFs fs_;
};

TEST_F(ThemeFiles, ListsThemeFilesOnlyInFoldedNameOrder) {
  // The folder doesn't exist yet; that counts as an empty list, not an error, and its path is
  // still reported.
  auto empty = themes_list(fs_, themes());
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value().dir, themes().string());
  EXPECT_TRUE(empty.value().files.empty());

  // The suffix is matched without regard to case, so `Theme.JSON` counts, while names starting
  // with a dot are left out, the bare `.json` among them.
  for (const char* name : {"Theme.JSON", "a.json", ".hidden.json", "notes.txt", "b.json", "B.json", ".json"}) {
    test::write_under(themes() / name, "{}");
  }
  // This directory, the link and the FIFO below all have fitting names, so only their type can
  // rule them out. `old.json` lies a level deeper and must not be picked up either.
  fs::create_directories(themes() / "x.json");
  test::write_under(themes() / "removed" / "old.json", "{}");
  fs::create_symlink(themes() / "a.json", themes() / "y.json");
  mkfifo((themes() / "fifo.json").c_str(), 0600);
  auto listed = themes_list(fs_, themes());
  ASSERT_TRUE(listed.ok());
  // Names are ordered with case folded, which puts `Theme.JSON` last. `B.json` and `b.json` fold
  // to the same name, and the capital one goes first.
  EXPECT_EQ(names_of(listed.value()), (std::vector<std::string>{"a.json", "B.json", "b.json", "Theme.JSON"}));
}

TEST_F(ThemeFiles, AListedFileCarriesItsTextOrWhyNot) {
  // Three bytes of byte order mark and seven of JSON: the size reports all 10 bytes on disk, while
  // the text comes without the mark.
  test::write_under(themes() / "bom.json", "\xEF\xBB\xBF{\"a\":1}");
  // The byte 0xFF can't occur in UTF-8, so the entry is still listed, with its size of 3 and an
  // error in place of its text.
  test::write_under(themes() / "bad.json", "{\xFF}");
  test::write_under(themes() / "big.json", std::string(70'000, ' '));
  // Exactly 65,536 bytes is still allowed; the limit includes that size.
  test::write_under(themes() / "edge.json", std::string(65'536, ' '));
  auto listed = themes_list(fs_, themes());
  ASSERT_TRUE(listed.ok());
  const std::vector<ThemeFile> expected = {
      {"bad.json", 3, std::nullopt, ThemeFileError::NotUtf8},
      {"big.json", 70'000, std::nullopt, ThemeFileError::TooLarge},
      {"bom.json", 10, std::string("{\"a\":1}"), std::nullopt},
      {"edge.json", 65'536, std::string(65'536, ' '), std::nullopt},
  };
  EXPECT_EQ(listed.value().files, expected);
}

TEST_F(ThemeFiles, ListsTheFirstHundredOfMore) {
  // Writes `t000.json` to `t100.json`, one more than the listing allows.
  for (int i = 0; i < 101; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "t%03d.json", i);
    test::write_under(themes() / name, "{}");
  }
  // The capture must start before the listing and be collected right after it, so that the warning
  // is caught.
  testing::internal::CaptureStderr();
  auto listed = themes_list(fs_, themes());
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed.value().files.size(), 100u);
  // The cut comes after sorting, so the file left out is the last by name, `t100.json`.
  EXPECT_EQ(listed.value().files.back().file, "t099.json");
  EXPECT_NE(log.find("themes: 101 files in " + themes().string() + "; only the first 100 are listed"),
            std::string::npos)
      << log;
}

TEST(ThemeNames, ImportedNamesAreCleaned) {
  struct Case {
    const char* source;
    const char* stored;
  };
  // Letters lose case and accents, and compatibility forms such as the `ﬁ` ligature and full-width
  // letters become plain ones. Other runs turn into a single hyphen, with none at the ends, and a
  // name left with nothing becomes `theme`. The stem is cut at 40 characters: in the first long
  // name the 40th is a hyphen, which goes too and leaves 39; the second is cut from 42 to 40.
  const std::vector<Case> cases = {
      {"My Theme.JSON", "my-theme.json"},
      {"Café Crème.json", "cafe-creme.json"},
      {"ﬁne ＡＢＣ.json", "fine-abc.json"},
      {"!!! 夜.json", "theme.json"},
      {".dotted.json", "dotted.json"},
      {"--a--b--.json", "a-b.json"},
      {"abcdefghijabcdefghijabcdefghijabcdefghi-klm.json", "abcdefghijabcdefghijabcdefghijabcdefghi.json"},
      {"abcdefghijabcdefghijabcdefghijabcdefghijkl.json", "abcdefghijabcdefghijabcdefghijabcdefghij.json"},
  };
  for (const Case& c : cases) EXPECT_EQ(theme_target_name(c.source), c.stored) << c.source;
  EXPECT_FALSE(is_theme_file(".json"));
  EXPECT_FALSE(is_theme_file(".a.json"));
  EXPECT_TRUE(is_theme_file("a.JsOn"));
}

TEST_F(ThemeFiles, ImportsAreCheckedBeforeAnythingIsWritten) {
  test::write_under(picked_ / "ok.json", "{}");
  test::write_under(picked_ / "notes.txt", "{}");
  test::write_under(picked_ / "max.json", std::string(65'536, ' '));
  // One byte over the limit, next to `max.json`, which just fits.
  test::write_under(picked_ / "over.json", std::string(65'537, ' '));
  // `\xE9` is é in Latin-1; in UTF-8 it would need two continuation bytes after it.
  test::write_under(picked_ / "latin1.json", "{\"caf\xE9\"}");
  fs::create_directories(picked_ / "folder.json");
  mkfifo((picked_ / "fifo.json").c_str(), 0600);
  // Once resolved, the link leads to a device without end, so the type check has to come before
  // any read.
  fs::create_symlink("/dev/zero", picked_ / "zero.json");
  const std::string p = picked_.path().string();
  struct Case {
    std::string source;
    std::string answer;
  };
  // The relative `ok.json` is refused for its path alone, although `picked_` holds a good file of
  // that name.
  const std::vector<Case> cases = {
      {"ok.json", "invalid: the theme file's path must be absolute"},
      {"", "invalid: the theme file's path must be absolute"},
      {p + "/missing.json", "not_found: " + p + "/missing.json"},
      {p + "/folder.json", "invalid: not a file"},
      {p + "/fifo.json", "invalid: not a file"},
      {p + "/zero.json", "invalid: not a file"},
      {p + "/notes.txt", "invalid: a theme file's name must end in .json"},
      {p + "/over.json", "invalid: a theme file can be at most 65,536 bytes"},
      {p + "/latin1.json", "invalid: a theme file must be UTF-8 text"},
      {p + "/max.json", "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal_of(c.source), c.answer) << c.source;
  // Only the accepted import is stored; the refused ones left nothing behind.
  EXPECT_EQ(names_of(themes_list(fs_, themes()).value()), std::vector<std::string>{"max.json"});
}

TEST_F(ThemeFiles, ImportingTheSameFileAgainWritesNothingADifferentOneNeedsReplace) {
  // This name and `my theme.json` below both clean to `my-theme.json`, so the second import meets
  // the first one's file.
  test::write_under(picked_ / "My Theme.json", "{\"v\":1}");
  test::write_under(picked_ / "other" / "my theme.json", "{\"v\":2}");
  auto first = theme_import(fs_, themes(), (picked_ / "My Theme.json").string(), false);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.value(), (ThemeFile{"my-theme.json", 7, std::string("{\"v\":1}"), std::nullopt}));
  // Kept to show that importing equal content again succeeds without touching the stored file. No
  // `removed` folder appears either, so no backup was made.
  const auto written = fs::last_write_time(themes() / "my-theme.json");
  const auto inode = fs::status(themes() / "my-theme.json");
  (void)inode;
  ASSERT_TRUE(theme_import(fs_, themes(), (picked_ / "My Theme.json").string(), false).ok());
  EXPECT_EQ(fs::last_write_time(themes() / "my-theme.json"), written);
  EXPECT_FALSE(fs::exists(themes() / "removed"));

  const std::string other = (picked_ / "other" / "my theme.json").string();
  EXPECT_EQ(refusal_of(other), "already_exists: " + (themes() / "my-theme.json").string());
  EXPECT_EQ(test::read_file(themes() / "my-theme.json"), "{\"v\":1}");
  // With replace set, the old file moves to `removed` and the new one takes its name. The refusal
  // just before left the first content in place.
  EXPECT_EQ(refusal_of(other, true), "ok");
  EXPECT_EQ(test::read_file(themes() / "my-theme.json"), "{\"v\":2}");
  EXPECT_EQ(test::read_file(themes() / "removed" / "my-theme.json"), "{\"v\":1}");
}

TEST_F(ThemeFiles, RemovalsMoveTheFileAwayAndRefuseWhatIsNotOne) {
  test::write_under(themes() / "a.json", "{}");
  test::write_under(themes() / "b.json", "{}");
  // An earlier removal already holds this name. After the test's removal, `removed/a.json` has the
  // newer content `{}`.
  test::write_under(themes() / "removed" / "a.json", "older");
  fs::create_symlink(themes() / "b.json", themes() / "link.json");
  struct Case {
    const char* file;
    const char* answer;
  };
  // Separators, a drive prefix and a backslash are refused on every platform, before any lookup
  // could leave the folder. A well-formed name without a file gives not_found instead.
  const std::vector<Case> cases = {
      {"../a.json", "invalid"}, {"x/a.json", "invalid"}, {"c:a.json", "invalid"}, {"a\\b.json", "invalid"},
      {"a.txt", "invalid"},     {"", "invalid"},         {"link.json", "invalid"}, {"gone.json", "not_found"},
  };
  for (const Case& c : cases) {
    auto removed = theme_remove(fs_, themes(), c.file);
    ASSERT_FALSE(removed.ok()) << c.file;
    EXPECT_EQ(error_kind_text(removed.error().kind()), c.answer) << c.file;
  }
  auto removed = theme_remove(fs_, themes(), "a.json");
  ASSERT_TRUE(removed.ok());
  // A successful removal answers with the new listing, in which `link.json` doesn't appear though
  // it is still on disk.
  EXPECT_EQ(names_of(removed.value()), std::vector<std::string>{"b.json"});
  EXPECT_EQ(test::read_file(themes() / "removed" / "a.json"), "{}");
  EXPECT_TRUE(fs::is_symlink(themes() / "link.json"));
}

}  // namespace
}  // namespace vorin
