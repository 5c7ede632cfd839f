/*
 * Checks how titles become file names that can be stored on disk and are picked up again by the
 * project's walks. A title is first turned into a stem: cleaned, composed, cut to length and kept
 * off reserved names. free_file_name then adds the extension and, if the name is taken, a number.
 * The remaining tests cover the short slug, the extension check and the helpers that join and
 * split paths.
 */
#include "core/binder/file_names.hpp"

#include <gtest/gtest.h>

#include "core/binder/walk_filter.hpp"

namespace vorin {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(FileNames, FileStemFromTitle) {
  const std::string hundred = std::string(78, 'a') + ". " + std::string(20, 'b');  // 79th ".", 80th " "
  // An underscore goes after the part before the first dot, so com1.notes becomes com1_.notes, as
  // a device name is reserved with any extension. In "a ? b" the question mark goes first and the
  // two blanks left then shrink to one. Literals such as "a\x01" "b" are split because a hex
  // escape would otherwise swallow the b as another digit.
  const std::vector<TextCase> cases = {
      {"  Chapter   One:  ", "Chapter One"},
      {"...hidden", "hidden"},
      {"~Prologue", "Prologue"},
      {"~ .~Old draft", "Old draft"},
      {"?*", "untitled"},
      {"", "untitled"},
      {"_folder", "untitled"},
      {"_folder.", "untitled"},
      {"Aux", "Aux_"},
      {"com1.notes", "com1_.notes"},
      {"nul.final", "nul_.final"},
      {"console", "console"},
      {"COM0", "COM0"},
      {"a\tb\n\nc", "a b c"},
      {"a \xC2\xA0\xE2\x80\xA8 b", "a b"},              // no-break space and line separator are white space
      {"a\x01" "b\xC2\x85" "c\x7F", "ab c"},  // U+0085 is white space, the others are dropped
      {"a\x01" "b", "ab"},
      {"a ? b", "a b"},
      {"Cafe\xCC\x81", "Caf\xC3\xA9"},  // composed to NFC
      {"Ends with dots. . .", "Ends with dots"},
      {hundred, std::string(78, 'a')},  // cut to 80, then "." and " " removed
      {std::string(100, 'x'), std::string(80, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(file_stem_from_title(c.input), c.expected);
  }
}

TEST(FileNames, FileStemFromTitleOfInvalidBytesIsUsable) {
  // Each lone lead byte is invalid on its own and becomes a replacement character of 3 bytes, so
  // 90 bytes of input would grow to 270 without the cut.
  const std::string stem = file_stem_from_title(std::string(90, '\xC3'));
  EXPECT_FALSE(stem.empty());
  EXPECT_EQ(stem.size(), 53u * 3);  // 53 replacement characters fit in kMaxStemBytes
}

// A count of 0 gives an empty string.
std::string repeated(std::string_view text, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out.append(text);
  return out;
}

// The stem is cut after 80 characters or kMaxStemBytes bytes, whichever comes
// first, and never inside a grapheme cluster that ends within them.
TEST(FileNames, FileStemLimits) {
  const std::string emoji = "\xF0\x9F\x98\x80";                  // 4 bytes
  const std::string han = "\xE5\xAD\x97";                         // 3 bytes
  const std::string e_acute = "\xC3\xA9";                          // 2 bytes
  const std::string grave = "\xCC\x80";                            // a combining mark, 2 bytes
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // one cluster, 18 bytes
  // The counts in the table are worked out for 160 bytes, so a changed limit stops the test here
  // instead of failing row by row.
  ASSERT_EQ(kMaxStemBytes, 160u);
  // Characters are code points: the family is five of them, so after 79 letters it would reach 84
  // and is dropped whole, though its 18 bytes would fit. After 38 emoji it is the bytes that run
  // out, 152 + 18 being 170. A cluster too long by itself is cut inside: x and 79 marks make 80
  // characters and 159 bytes.
  const std::vector<TextCase> cases = {
      {repeated(emoji, 40), repeated(emoji, 40)},  // 160 bytes: the longest that fits
      {repeated(emoji, 41), repeated(emoji, 40)},
      {repeated(emoji, 61), repeated(emoji, 40)},
      {repeated(han, 53), repeated(han, 53)},      // 159 bytes
      {repeated(han, 54), repeated(han, 53)},
      {repeated(han, 90), repeated(han, 53)},
      {repeated(e_acute, 80), repeated(e_acute, 80)},  // 160 bytes, 80 characters
      {repeated(e_acute, 81), repeated(e_acute, 80)},
      {std::string(79, 'a') + family, std::string(79, 'a')},         // 80 characters end inside the cluster
      {repeated(emoji, 38) + family, repeated(emoji, 38)},           // kMaxStemBytes ends inside the cluster
      {repeated(emoji, 39) + family, repeated(emoji, 39)},
      {repeated(emoji, 35) + family, repeated(emoji, 35) + family},  // 158 bytes
      {"x" + repeated(grave, 200), "x" + repeated(grave, 79)},       // one cluster longer than the limits
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The index names the row, since the inputs are long and hard to tell apart in a failure
    // message.
    SCOPED_TRACE(i);
    const std::string stem = file_stem_from_title(cases[i].input);
    EXPECT_EQ(stem, cases[i].expected);
    EXPECT_LE(stem.size(), kMaxStemBytes);
  }
}

// Invisible format characters leave no trace in a file name, but for the
// joiners and tags that make up an emoji.
TEST(FileNames, FileStemWithoutFormatCharacters) {
  const std::string zwj = "\xE2\x80\x8D";
  const std::string man = "\xF0\x9F\x91\xA8", woman = "\xF0\x9F\x91\xA9", girl = "\xF0\x9F\x91\xA7";
  const std::string heart = "\xE2\x9D\xA4\xEF\xB8\x8F";  // with its presentation selector
  const std::string black_flag = "\xF0\x9F\x8F\xB4";
  const std::string scotland_tags =
      "\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3\xF3\xA0\x81\xA3\xF3\xA0\x81\xB4\xF3\xA0\x81\xBF";
  // A joiner stays when it stands between two emoji and goes at either end, between letters or
  // after a blank. Tags stay after the black flag but not after the word Flag. In the row with a
  // dot, a zero-width space and a tilde, the hidden character must not shield the tilde from being
  // stripped.
  const std::vector<TextCase> cases = {
      {"Act" + zwj + "One", "ActOne"},
      {zwj + "Prologue" + zwj, "Prologue"},
      {"\xE2\x80\x8B\xEF\xBB\xBFTitle\xE2\x80\x8E", "Title"},  // zero-width space, BOM, left-to-right mark
      {"co\xC2\xADop", "coop"},                                   // soft hyphen
      {"\xE2\x81\xA0Word\xE2\x81\xA0", "Word"},                  // word joiner
      {"a \xE2\x80\x8B b", "a b"},
      {".\xE2\x80\x8B~Old", "Old"},
      {man + zwj + woman + zwj + girl, man + zwj + woman + zwj + girl},
      {man + zwj, man},
      {man + " " + zwj + woman, man + " " + woman},
      {heart + zwj + man, heart + zwj + man},
      {black_flag + scotland_tags, black_flag + scotland_tags},
      {"Flag" + scotland_tags, "Flag"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(file_stem_from_title(cases[i].input), cases[i].expected);
  }
}

TEST(FileNames, FileStemOrFile) {
  // The fallback here is file, not untitled. A title that really reads untitled is kept, so the
  // result of file_stem_from_title alone can't tell whether the fallback is due.
  const std::vector<TextCase> cases = {
      {"???", "file"},
      {" untitled ", "untitled"},
      {" Untitled ", "Untitled"},  // letter case stays as typed
      {"_folder", "file"},
      {"Notes", "Notes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(file_stem_or_file(c.input), c.expected);
  }
}

TEST(FileNames, TitleSlug) {
  // Keeps ASCII letters, digits, hyphens and underscores, up to 32 characters. Blanks vanish
  // instead of becoming hyphens, and a title with nothing left gives x.
  const std::vector<TextCase> cases = {
      {"\xC3\x9Cn\xC3\xAF" "code only", "ncodeonly"},
      {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "x"},
      {"Chapter-1_draft (2)", "Chapter-1_draft2"},
      {std::string(40, 'k'), std::string(32, 'k')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(title_slug(c.input), c.expected);
  }
}

TEST(FileNames, FreeFileName) {
  // Names compare whole, extension included, after folding case and composing accents, so Notes
  // doesn't block Notes.md. Numbering starts at 2 and takes the first free number. The result
  // keeps the stem's own spelling, even when that is decomposed.
  const struct {
    std::string stem, extension;
    std::vector<std::string> names;
    std::string expected;
  } cases[] = {
      {"Notes", ".md", {"notes.md", "Notes-2.MD"}, "Notes-3.md"},
      {"Notes", ".md", {}, "Notes.md"},
      {"Notes", ".md", {"Notes"}, "Notes.md"},
      {"Part", "", {"part", "PART-2"}, "Part-3"},
      {"Caf\xC3\xA9", ".md", {"CAFE\xCC\x81.md"}, "Caf\xC3\xA9-2.md"},  // other composition and case
      {"Cafe\xCC\x81", ".md", {"caf\xC3\xA9.md"}, "Cafe\xCC\x81-2.md"},  // the candidate is compared as NFC too
      {"\xC3\x84rger", ".md", {"\xC3\xA4rger.md", "\xC3\xA4rger-2.md", "\xC3\xA4rger-3.md"}, "\xC3\x84rger-4.md"},
      {"Key", ".md", {"\xE2\x84\xAA" "EY.md"}, "Key-2.md"},  // a Kelvin sign folds to the plain letter
      {"scene", ".md", {"Scene.md", "scene-2.MD", "\xE2\x84\xAA" "ey.md", "scene-3.md"}, "scene-4.md"},  // both kinds of name
      {"Scene", ".md", {"scene.mdx", "scene.m", "xscene.md", "scene-2", "Scene.md.md"}, "Scene.md"},  // near misses
      {"Sc\xC3\xA8ne", ".md", {"SC\xC3\x88NE.md", "sce\xCC\x80ne-2.md"}, "Sc\xC3\xA8ne-3.md"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(free_file_name(c.stem, c.extension, c.names), c.expected);
  }
}

// Names made from titles that the project's walks would skip as hidden, as
// a sync-conflict copy, as the folder file or as a temporary file.
TEST(FileNames, FreeFileNameIsOneTheWalksTake) {
  // Only the part that would make a walk skip the name is changed. A conflicted copy loses the
  // blank before its parenthesis, a full sync-conflict stamp has its dot turned into a hyphen, and
  // a reserved whole name gets an underscore. Near misses such as "Notes (draft)" or a stamp
  // without a time stay as they are, and adding .md is enough to make _folder.yaml an ordinary
  // name.
  const struct {
    std::string title, extension;
    std::vector<std::string> names;
    std::string expected;
  } cases[] = {
      {"~Prologue", ".md", {}, "Prologue.md"},
      {"~Old draft", "", {"old draft"}, "Old draft-2"},
      {"Notes (Laptop's conflicted copy)", ".md", {}, "Notes(Laptop's conflicted copy).md"},
      {"Notes (Laptop's conflicted copy)", "", {}, "Notes(Laptop's conflicted copy)"},
      {"Notes (Laptop's conflicted copy 2024-05-01) (2)", ".md", {}, "Notes(Laptop's conflicted copy 2024-05-01)(2).md"},
      {"Notes (Laptop's conflicted copy).txt", "", {}, "Notes(Laptop's conflicted copy).txt"},
      {"Notes (draft)", ".md", {}, "Notes (draft).md"},
      {"Log.sync-conflict-20240101-123456", ".md", {}, "Log-sync-conflict-20240101-123456.md"},
      {"Log.sync-conflict-20240101-123456-ABCDEFG", "", {}, "Log-sync-conflict-20240101-123456-ABCDEFG"},
      {"Log.sync-conflict-20240101-123456.txt", "", {}, "Log-sync-conflict-20240101-123456.txt"},
      {"Log.sync-conflict-2024", ".md", {}, "Log.sync-conflict-2024.md"},
      {"Log.sync-conflict-20240101", "", {"Log.sync-conflict-20240101"}, "Log.sync-conflict-20240101-2"},
      {"_folder.yaml", "", {}, "_folder.yaml_"},
      {"_folder.yaml", ".md", {}, "_folder.yaml.md"},
      {"Draft.vorin-tmp", "", {}, "Draft.vorin-tmp_"},
      {"Draft.vorin-tmp", ".md", {}, "Draft.vorin-tmp.md"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + c.extension);
    // The stem has to be made first, as free_file_name takes a cleaned stem and not a raw title.
    const std::string name = free_file_name(file_stem_from_title(c.title), c.extension, c.names);
    EXPECT_EQ(name, c.expected);
    // An empty extension stands for a folder. Checking against the walks' own filter ties the
    // expected names to the rule they are meant to satisfy.
    EXPECT_FALSE(is_skipped_name(name, c.extension.empty()));
  }
}

TEST(FileNames, HasListedExtension) {
  // What counts is the text after the last dot of the last path part, compared without regard to
  // case. A dot in a folder name is ignored, a trailing dot or blank spoils the match, and a bare
  // .txt counts as having the extension.
  const struct {
    std::string path;
    bool listed;
  } cases[] = {
      {"research/report.PDF", false}, {"research/report.DOCX", true}, {"a.b/notes", false},
      {"song.flac", true},            {"song.flac.", false},          {"song.flac ", false},
      {"movie.mkv", true},            {"x.t\xC3\xAFt", false},        {"folder.txt/x", false},
      {"avi", false},                 {"dir/.txt", true},             {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(has_listed_extension(c.path), c.listed);
  }
}

TEST(FileNames, JoinRelPathAndDocFileName) {
  // An empty parent means the project root and adds no slash, so the result stays a relative path.
  // split_parent gives the same empty parent back for a name without a slash.
  EXPECT_EQ(join_rel_path("", "a.md"), "a.md");
  EXPECT_EQ(join_rel_path("manuscript/part", "a.md"), "manuscript/part/a.md");
  EXPECT_EQ(join_rel_path("", "b"), "b");
  EXPECT_EQ(join_rel_path("a", "b"), "a/b");
  EXPECT_EQ(split_parent("a/b/c"), (std::pair<std::string_view, std::string_view>{"a/b", "c"}));
  EXPECT_EQ(split_parent("c"), (std::pair<std::string_view, std::string_view>{"", "c"}));
  // Only .md is split off, and only for a file. Another ending stays in the stem and the extension
  // is still .md, as with odd.txt, while a folder keeps its full name even if it ends in .md.
  const struct {
    std::string path;
    bool folder;
    std::string stem, extension;
  } cases[] = {
      {"manuscript/One.md", false, "One", ".md"},
      {"One.md", false, "One", ".md"},
      {"manuscript/odd.txt", false, "odd.txt", ".md"},
      {"manuscript/Part One", true, "Part One", ""},
      {"manuscript/x.md", true, "x.md", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(split_node_file_name(c.path, c.folder), std::make_pair(c.stem, c.extension));
  }
}

}  // namespace
}  // namespace vorin
