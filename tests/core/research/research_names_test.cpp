// Names in the research folder and which incoming files it takes, as tables.

#include <gtest/gtest.h>

#include "core/research/research_classify.hpp"
#include "core/research/research_names.hpp"

namespace vorin {
namespace {

TEST(ResearchNames, StemsExtensionsAndKinds) {
  struct Case {
    std::string name, stem, extension, with_dot;
    ResearchKind kind;
  };
  // The last dot divides the name, so a.tar.gz has the stem a.tar. A leading dot starts no
  // extension, as in .env, and a trailing one gives an empty extension but "." in the form with
  // the dot. Lowering the case reaches beyond ASCII (É to é), while the form with the dot keeps
  // the name's own spelling.
  const std::vector<Case> cases = {
      {"Scan.PDF", "Scan", "pdf", ".PDF", ResearchKind::Pdf},
      {"a.tar.gz", "a.tar", "gz", ".gz", ResearchKind::Other},
      {".env", ".env", "", "", ResearchKind::Other},
      {"notes.", "notes", "", ".", ResearchKind::Other},
      {"archive", "archive", "", "", ResearchKind::Other},
      {"photo.jpeg.md", "photo.jpeg", "md", ".md", ResearchKind::Note},
      {"Ideas.MARKDOWN", "Ideas", "markdown", ".MARKDOWN", ResearchKind::Note},
      {"face.WebP", "face", "webp", ".WebP", ResearchKind::Image},
      {"x.JPG", "x", "jpg", ".JPG", ResearchKind::Image},
      {"\xC3\x89t\xC3\xA9.\xC3\x89P", "\xC3\x89t\xC3\xA9", "\xC3\xA9p", ".\xC3\x89P", ResearchKind::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(file_stem(c.name), c.stem);
    EXPECT_EQ(extension_lower(c.name), c.extension);
    EXPECT_EQ(file_extension_with_dot(c.name), c.with_dot);
    EXPECT_EQ(research_kind_of_name(c.name), c.kind);
  }
  // A txt file is to be kept as md. Other extensions are only lowered, and a name without one
  // stays without.
  EXPECT_EQ(note_extension("notes.TXT"), "md");
  EXPECT_EQ(note_extension("scan.PDF"), "pdf");
  EXPECT_EQ(note_extension("README"), "");
}

TEST(ResearchNames, ValidResearchPaths) {
  // Judges the form of the path alone; no file has to exist. A name with a leading dot is accepted
  // here.
  for (const char* valid : {"research/a.pdf", "research/papers/a b.pdf", "research/.x"}) {
    EXPECT_TRUE(is_valid_research_path(valid)) << valid;
  }
  // Something must follow "research/", and the folder name must match whole, so "researcher/a"
  // fails. Empty, "." and ".." segments, a leading slash, backslashes and colons are refused too.
  for (const char* invalid : {"research", "research/", "research//a", "research/../x", "research/./a", "/research/a",
                              "research\\a", "research/c:a", "manuscript/a.md", "researcher/a", ""}) {
    EXPECT_FALSE(is_valid_research_path(invalid)) << invalid;
  }
}

TEST(ResearchClassify, WhatIsTakenAndAsWhat) {
  // The PNG signature followed by filler: enough to be recognised, as the content is judged by its
  // opening bytes.
  const std::string png = "\x89PNG\r\n\x1A\n....";
  const std::string big(kMaxResearchFileBytes, '%');
  struct Case {
    std::string name;
    std::string bytes;
    ResearchFileClass expected;
  };
  // The WebP rows pass a length of 16 because the text contains zero bytes and would otherwise end
  // at the first one. WEBP must stand at offset 8, after RIFF and a four-byte size, so "RIFFWEBP"
  // is refused. The UTF-8 byte order mark is removed from the text of notes.txt.
  const std::vector<Case> cases = {
      {"Report.PDF", "%PDF-1.7", ResearchRaw{"pdf"}},
      {"report.pdf", "hello", ResearchRefused{ResearchSkipReason::Unreadable}},
      {"photo.jpg", png, ResearchRaw{"jpg"}},  // the kind need not match the extension
      {"photo.jpg", "text", ResearchRefused{ResearchSkipReason::Unreadable}},
      {"a.gif", "GIF89a...", ResearchRaw{"gif"}},
      {"a.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), ResearchRaw{"webp"}},
      {"a.webp", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), ResearchRefused{ResearchSkipReason::Unreadable}},
      {"a.webp", "RIFFWEBP", ResearchRefused{ResearchSkipReason::Unreadable}},
      {"photo.bmp", "BM....", ResearchRefused{ResearchSkipReason::Unsupported}},
      {"photo.heic", "....", ResearchRefused{ResearchSkipReason::Unsupported}},
      {"README", "text", ResearchRefused{ResearchSkipReason::Unsupported}},
      {"", "text", ResearchRefused{ResearchSkipReason::Unsupported}},
      {"notes.txt", "\xEF\xBB\xBFHello", ResearchText{"Hello"}},
      {"notes.md", "caf\xE9", ResearchRefused{ResearchSkipReason::Unreadable}},  // Latin-1
      {"empty.md", "", ResearchRefused{ResearchSkipReason::Empty}},
      {"big.pdf", big, ResearchRaw{"pdf"}},  // exactly 100 MiB
      {"bigger.pdf", big + "%", ResearchRefused{ResearchSkipReason::TooLarge}},
  };
  for (const Case& c : cases) {
    // Several rows share a name, so the size is added to tell them apart.
    SCOPED_TRACE(c.name + " " + std::to_string(c.bytes.size()));
    std::string bytes = c.bytes;
    // Swaps five bytes for five, giving the large files a PDF header without changing their
    // length. The limit is thus met exactly by one and passed by a single byte in the other.
    if (c.name == "big.pdf" || c.name == "bigger.pdf") bytes.replace(0, 5, "%PDF-");
    EXPECT_EQ(classify_research_file(c.name, bytes), c.expected);
  }
}

}  // namespace
}  // namespace vorin
