// Clip notes: the pictures' links rewritten to their assets, the front matter
// written, and pasted text clipped with or without an address and a title.

#include <gtest/gtest.h>

#include "core/clipping/clip_note.hpp"
#include "core/clipping/web_clip.hpp"
#include "support/project_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vorin::test {
namespace {

// A link is replaced only in picture markup and only when its address is in the list. The optional
// title "t" is dropped with the old address. Pictures that are not listed, ordinary links to the
// same address and text inside a code fence stay as they were.
TEST(ClipNote, PicturesWithALinkPointAtTheirAsset) {
  const std::vector<ClipPictureLink> links = {{"https://x.org/a.png", "../_assets/a.png"}};
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"![one](https://x.org/a.png) and ![two](https://x.org/a.png \"t\")",
       "![one](../_assets/a.png) and ![two](../_assets/a.png)"},
      {"![kept](https://x.org/b.png) [link](https://x.org/a.png)", "![kept](https://x.org/b.png) [link](https://x.org/a.png)"},
      {"```\n![code](https://x.org/a.png)\n```\n", "```\n![code](https://x.org/a.png)\n```\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(rewrite_clip_pictures(c.in, links), c.out) << c.in;
}

class ClipNotes : public ::testing::Test {
 protected:
  ClipNotes() {
    // The project has to be on disk before it is opened below.
    write_project(dir_.path(), {});
    // 2026-05-04T09:30:00+02:00
    project_ = open_for_test(dir_.path(), std::make_shared<FixedClock>(1777879800, 7200));
  }
  // Works for a saved clip only: std::get throws if the result holds a failure.
  std::string note_text(const WebClipResult& result) {
    const auto& saved = std::get<WebClipSaved>(result);
    return read_file(dir_.path() / saved.item.path);
  }
  // Declared before the project, so it is destroyed after it, and the project is released while
  // its directory still exists.
  TempDir dir_;
  OpenProjectPtr project_;
};

TEST_F(ClipNotes, FrontMatterInOrderWithTheLocalTimeAndItsOffset) {
  ClipNote note;
  note.title = "Ships: at dusk";
  note.source = "https://example.org/ships";
  note.site = "Harbour News";
  note.body = "Text.\n";
  note.images = 2;
  note.images_skipped = 1;
  auto saved = write_clip_note(*project_, note);
  ASSERT_TRUE(saved.ok()) << saved.error().display();
  // The colon is left out of the file name but stays in the title, which is quoted because a colon
  // followed by a space would otherwise start a YAML mapping.
  EXPECT_EQ(saved.value().item.path, "research/Ships at dusk.md");
  EXPECT_EQ(saved.value().item.source, std::optional<std::string>("https://example.org/ships"));
  EXPECT_EQ(saved.value().item.fetched, std::optional<std::string>("2026-05-04T09:30:00+02:00"));
  EXPECT_EQ(saved.value().images, 2u);
  EXPECT_EQ(saved.value().images_skipped, 1u);
  const std::string text = read_file(dir_.path() / saved.value().item.path);
  // The id is not known beforehand and is taken from the result. The picture counts are in the
  // result alone and do not appear in the front matter.
  EXPECT_EQ(text, "---\nid: " + *saved.value().item.id +
                      "\ntitle: \"Ships: at dusk\"\nsource: https://example.org/ships\nfetched: "
                      "2026-05-04T09:30:00+02:00\nsite: Harbour News\n---\nText.\n");
}

TEST_F(ClipNotes, PastedTextWithOrWithoutAddressAndTitle) {
  // An address and title of blanks count as absent, so the title becomes "Web clip" and no source
  // line is written. Each CRLF and each lone CR turns into one line feed, which makes the two CRs
  // after b an empty line, and the line feeds at the end shrink to one.
  auto bare = web_clip_text(*project_, "  ", "  ", "a\r\nb\r\rc\n\n\n");
  ASSERT_TRUE(bare.ok());
  const std::string text = note_text(bare.value());
  EXPECT_NE(text.find("title: Web clip\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("source:"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("---\na\nb\n\nc\n")) << text;

  // With no title given, the host serves as one. The source line holds the normalised address,
  // lower-cased and without its fragment.
  auto hosted = web_clip_text(*project_, " https://Example.org/a#frag ", "", "Words.");
  ASSERT_TRUE(hosted.ok());
  const std::string hosted_text = note_text(hosted.value());
  EXPECT_NE(hosted_text.find("title: example.org\nsource: https://example.org/a\n"), std::string::npos)
      << hosted_text;

  // A bad address is an ok result that holds WebClipFailed, while empty text, checked below, is an
  // error of the call itself. Callers have to look at both levels.
  auto refused = web_clip_text(*project_, "ftp://example.org/", "t", "Words.");
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(refused.value(), WebClipResult(WebClipFailed{WebClipReason::bad_url, std::nullopt}));

  auto empty = web_clip_text(*project_, "", "t", " \n\t");
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().display(), "invalid request: the text is empty");
}

}  // namespace
}  // namespace vorin::test
