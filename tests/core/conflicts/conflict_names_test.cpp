/*
 * Checks how the names of conflict copies are recognised, how project paths are sorted into kinds,
 * and how the names used in the conflict store are made and read back. Two forms of copy name are
 * certain enough to give one original, and they are tested by a table and then by random names
 * against regular expressions. A name that merely ends in something like a computer's name yields
 * candidates instead, because the name alone does not settle it. For stored names the caller
 * passes in the set of names already taken and adds each new one itself. The tests set up no
 * project: they pass in names and compare the values returned.
 */
#include "core/conflicts/conflict_names.hpp"

#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "core/conflicts/conflict_store_names.hpp"

namespace vorin {
namespace {

// An empty source means that the name must not be recognised, and the original is then not looked
// at.
struct NameCase {
  const char* name;
  std::optional<ConflictSource> source;
  const char* original;
};

// The original is the part before the marker plus the last extension, so "Chapter 3" and ".md"
// give "Chapter 3.md". A copy without an extension gives a plain name such as "notes".
TEST(ConflictCopyNames, ThreeFormsAndNearMisses) {
  // Only the last marker is removed, so a copy of something that itself looks like a copy keeps
  // the earlier part. The near misses each break one rule, such as a date that is too short, a
  // lower-case or six-character device part, two extensions, nothing before the marker, or a line
  // break at the end.
  const NameCase cases[] = {
      {"Chapter 3.sync-conflict-20240501-101500-ABCD123.md", ConflictSource::Syncthing, "Chapter 3.md"},
      {"Chapter 3.sync-conflict-20240501-101500.md", ConflictSource::Syncthing, "Chapter 3.md"},
      {"notes.sync-conflict-20240501-101500", ConflictSource::Syncthing, "notes"},
      {"a.sync-conflict-1.sync-conflict-20240501-101500.md", ConflictSource::Syncthing,
       "a.sync-conflict-1.md"},
      {"Chapter 3.sync-conflict-2024-101500.md", std::nullopt, ""},
      {"Chapter 3.sync-conflict-20240501-101500-abcd123.md", std::nullopt, ""},
      {"Chapter 3.sync-conflict-20240501-101500-ABCD12.md", std::nullopt, ""},
      {"Chapter 3.sync-conflict-20240501-101500.tar.gz", std::nullopt, ""},
      {".sync-conflict-20240501-101500.md", std::nullopt, ""},
      {"Chapter 3 (Laptop's conflicted copy 2024-05-01).md", ConflictSource::Dropbox, "Chapter 3.md"},
      {"Chapter 3 (conflicted copy) (2).md", ConflictSource::Dropbox, "Chapter 3.md"},
      {"Chapter 3 (conflicted copy)", ConflictSource::Dropbox, "Chapter 3"},
      {"notes.old (conflicted copy).md", ConflictSource::Dropbox, "notes.old.md"},
      {"a (b) (conflicted copy).md", ConflictSource::Dropbox, "a (b).md"},
      {"Chapter 3 (conflicted copy) (x).md", std::nullopt, ""},
      {"Chapter 3 (conflict copy).md", std::nullopt, ""},
      {"Chapter 3 (a (conflicted copy)).md", std::nullopt, ""},
      {"Chapter 3 (conflicted copy).tar.gz", std::nullopt, ""},
      {" (conflicted copy).md", std::nullopt, ""},
      {"Chapter 3 (conflicted copy).md\n", std::nullopt, ""},
      {"Notes-LAPTOP.md", std::nullopt, ""},
      {"Chapter 3.md", std::nullopt, ""},
  };
  for (const NameCase& c : cases) {
    auto found = conflict_copy_original(c.name);
    EXPECT_EQ(found.has_value(), c.source.has_value()) << c.name;
    // The yes-or-no function has to agree with the one that returns the original, for names that
    // are refused as well.
    EXPECT_EQ(is_conflict_copy_name(c.name), c.source.has_value()) << c.name;
    if (found && c.source) {
      EXPECT_EQ(conflict_source(found->form), *c.source) << c.name;
      EXPECT_EQ(found->original, c.original) << c.name;
    }
  }
}

// The recognition agrees with the two regular expressions the forms are defined by.
TEST(ConflictCopyNames, AgreeWithTheExpressions) {
  // The last group allows no second dot, which is why ".tar.gz" fails after a marker. The first
  // group must hold at least one character, so a bare marker is no copy.
  const std::regex syncthing(R"(^(.+?)\.sync-conflict-[0-9]{8}-[0-9]{6}(?:-[A-Z0-9]{7})?(\.[^.]*)?$)");
  const std::regex dropbox(R"(^(.+?) \([^()]*conflicted copy[^()]*\)(?: \([0-9]+\))?(\.[^.]*)?$)");
  // The pieces are fragments of both forms, so that random joins often come close to a valid name
  // and sometimes make one. One of them is a character outside ASCII.
  const std::vector<std::string> pieces = {
      "a", "Ch", ".", ".md", " ", "(", ")", " (", "-", "2", "20240501", "101500", "-ABCD123", "ABCD123",
      ".sync-conflict-", "conflicted copy", " (conflicted copy)", " (2)", "x.y", "é", "_"};
  // The fixed seed gives the same 20000 names on every run, so a failure can be repeated. Each
  // name joins one to seven pieces.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::string name;
    int n = 1 + static_cast<int>(rng() % 7);
    for (int k = 0; k < n; ++k) name += pieces[rng() % pieces.size()];
    std::smatch m;
    std::optional<ConflictCopyName> expected;
    // The Syncthing form is tried first, so a name that fits both expressions is expected to count
    // as that one. An extension group that took no part in the match gives an empty string.
    if (std::regex_match(name, m, syncthing)) {
      expected = ConflictCopyName{CopyNameForm::Syncthing, m[1].str() + m[2].str()};
    } else if (std::regex_match(name, m, dropbox)) {
      expected = ConflictCopyName{CopyNameForm::Dropbox, m[1].str() + m[2].str()};
    }
    ASSERT_EQ(conflict_copy_original(name), expected) << name;
  }
}

TEST(OneDriveNames, Candidates) {
  // A suffix needs a letter: "7" alone is none.
  EXPECT_EQ(onedrive_candidates("Notes-LAPTOP-7.md"), std::vector<std::string>{"Notes.md"});
  // Each hyphen may begin the suffix, and the shortest original comes first: cutting off
  // "PC-LAPTOP" gives "Notes.md", and cutting off "LAPTOP" gives "Notes-PC.md".
  EXPECT_EQ(onedrive_candidates("Notes-PC-LAPTOP.md"), (std::vector<std::string>{"Notes.md", "Notes-PC.md"}));
  EXPECT_EQ(onedrive_candidates("Notes-draft.md"), std::vector<std::string>{});
  EXPECT_EQ(onedrive_candidates("Notes-123.md"), std::vector<std::string>{});
  // The suffix cannot itself begin with a hyphen, so only the second one counts and the first
  // stays in the name.
  EXPECT_EQ(onedrive_candidates("Notes--PC.md"), std::vector<std::string>{"Notes-.md"});
  // Sixteen characters are too many for a suffix, while the fifteen on the next line are accepted.
  EXPECT_EQ(onedrive_candidates("a-ABCDEFGHIJKLMNOP"), std::vector<std::string>{});
  EXPECT_EQ(onedrive_candidates("a-ABCDEFGHIJKLMNO"), std::vector<std::string>{"a"});
  EXPECT_EQ(onedrive_candidates(".x-PC"), std::vector<std::string>{".x"});
}

// The project and collections files count only at the root, while a folder file counts there and
// further down. The extension is compared with case, so "a.MD" is not a document, and a document
// name inside a hidden folder is Other.
TEST(ConflictPaths, KindsAndHelpers) {
  struct Case {
    const char* path;
    ConflictKind kind;
  };
  const Case cases[] = {{"vorin.yaml", ConflictKind::Project},
                        {"collections.yaml", ConflictKind::Collections},
                        {".vorin/x.md", ConflictKind::Other},
                        {"manuscript/_folder.yaml", ConflictKind::Folder},
                        {"_folder.yaml", ConflictKind::Folder},
                        {"manuscript/a.md", ConflictKind::Doc},
                        {"a/vorin.yaml", ConflictKind::Other},
                        {"a.MD", ConflictKind::Other}};
  for (const Case& c : cases) EXPECT_EQ(conflict_kind(c.path), c.kind) << c.path;
  EXPECT_TRUE(is_research_path("research"));
  EXPECT_TRUE(is_research_path("research/a.pdf"));
  // The folder name must be the whole path or be followed by a slash; a shared beginning is not
  // enough.
  EXPECT_FALSE(is_research_path("researcher"));
  EXPECT_TRUE(has_hidden_component(".obsidian/a.md"));
  EXPECT_TRUE(has_hidden_component("a/.git/x"));
  EXPECT_FALSE(has_hidden_component("a/b.c"));
}

TEST(StoredNames, ChosenAndReadBack) {
  std::set<std::string> names;
  // The name is built from the stem, the source, the time and "theirs", with the extension kept
  // last. A second copy with the same source and time gets "-2" after "theirs".
  std::string first = stored_copy_name(names, "notes.old.md", ConflictSource::Dropbox, 1714558500);
  EXPECT_EQ(first, "notes.old.dropbox.1714558500.theirs.md");
  names.insert(first);
  EXPECT_EQ(stored_copy_name(names, "notes.old.md", ConflictSource::Dropbox, 1714558500),
            "notes.old.dropbox.1714558500.theirs-2.md");
  // The copy's own name is free here, but its sidecar name is taken, and that is enough to move on
  // to the next number. The negative time is written as 0.
  names = {"x.vorin-sync.0.theirs.json"};
  EXPECT_EQ(stored_copy_name(names, "x", ConflictSource::VorinSync, -5), "x.vorin-sync.0.theirs-2");
  // A resolution file left under a name also blocks that name, so a new copy does not meet the old
  // resolution.
  names = {resolve_file_name(".a.syncthing.3.theirs")};
  EXPECT_EQ(stored_copy_name(names, ".a", ConflictSource::Syncthing, 3), ".a.syncthing.3.theirs-2");

  struct Case {
    const char* name;
    std::optional<StoredCopyName> parsed;
  };
  // The part before the time may be any id, not just a source. Reading is looser than writing:
  // "+7" is read as 7, and "theirs-" may lack its number. The largest 64-bit value is accepted,
  // and one more gives no result instead of wrapping round to 0. There must also be something
  // before the id.
  const Case cases[] = {
      {"Chapter.k2h4m6p8.1714558500.theirs.md", StoredCopyName{"k2h4m6p8", 1714558500}},
      {"a.b.c.id_1.+7.theirs-12.md", StoredCopyName{"id_1", 7}},
      {"a.id.5.theirs-.md", StoredCopyName{"id", 5}},
      {"a.id.18446744073709551615.theirs.md", StoredCopyName{"id", 18446744073709551615ull}},
      {"a.id.18446744073709551616.theirs.md", std::nullopt},
      {"a.id.+.theirs.md", std::nullopt},
      {".id.5.theirs.md", std::nullopt},
      {"a.i d.5.theirs.md", std::nullopt},
      {"a.id.5.theirs.txt", std::nullopt},
      {"a.id.5.theirs-x.md", std::nullopt},
      {"id.5.theirs.md", std::nullopt},
      {"a.id.-5.theirs.md", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_stored_copy_name(c.name), c.parsed) << c.name;

  EXPECT_EQ(notice_name("n").substr(0, 8), ".notice-");
  EXPECT_EQ(notice_name("n").size(), 8u + 64u);
  // The data file shares the first 73 characters of the resolution file's name, so each can be
  // found from the same stored name.
  EXPECT_EQ(resolve_data_path("n"), ".vorin/conflicts/" + resolve_file_name("n").substr(0, 73) + ".data");
}

}  // namespace
}  // namespace vorin
