// Web addresses written as link text, in a picture's alternative text and in
// angle brackets, through the five writers: each shows the link's own text
// and target, the picture stays, and the EPUB passes its checker.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/export/docx_writer.hpp"
#include "core/export/epub_write.hpp"
#include "core/export/html_page_write.hpp"
#include "core/export/markdown_writer.hpp"
#include "core/pdf/pdf_write.hpp"
#include "export_test_books.hpp"
#include "support/picture_fixtures.hpp"
#include "support/shell_output.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

// One scene and the piece that each writer's output has to contain. The checks are substring
// searches, so the markup around a piece may differ without failing a case.
struct LinkCase {
  const char* name;
  std::string text;      // the scene's Markdown
  std::string markdown;  // in the Markdown the writer gives
  std::string xhtml;     // in the XHTML page and in the EPUB's chapter
  // For the picture case this is the alternative text, which is expected among the visible words
  // of both formats.
  std::string shown;     // the text a reader sees in the DOCX and the PDF
  std::string target;    // a link target of the DOCX and the PDF; empty: none
};

const LinkCase kCases[] = {
    {"address_as_link_text", "[https://example.org/x](https://example.org/x)",
     "[https://example.org/x](https://example.org/x)",
     "<a href=\"https://example.org/x\">https://example.org/x</a>", "https://example.org/x",
     "https://example.org/x"},
    {"address_in_picture_text", "![photo from www.example.org/photos](_assets/p.png)",
     "![photo from www.example.org/photos](pictures/p.png)", "alt=\"photo from www.example.org/photos\"",
     "photo from www.example.org/photos", ""},
    {"address_ending_link_text", "Read [the notes at www.example.org/notes](https://example.org/n) today.",
     "Read [the notes at www.example.org/notes](https://example.org/n) today.",
     "Read <a href=\"https://example.org/n\">the notes at www.example.org/notes</a> today.",
     "the notes at www.example.org/notes", "https://example.org/n"},
    // Not an angle-bracket link: the "<" stays text, the address is a bare one
    // and "<y>" is markup, which the book leaves out.
    {"angle_brackets_holding_lt", "<https://example.org/path?x=<y>>",
     "\\<[https://example.org/path?x=](https://example.org/path?x=)\\>",
     "&lt;<a href=\"https://example.org/path?x=\">https://example.org/path?x=</a>&gt;",
     "https://example.org/path?x=", "https://example.org/path?x="},
    {"bare_address", "See www.example.org/a.", "See [www.example.org/a](http://www.example.org/a).",
     "See <a href=\"http://www.example.org/a\">www.example.org/a</a>.", "www.example.org/a",
     "http://www.example.org/a"},
    {"angle_brackets", "<https://example.org/auto>", "<https://example.org/auto>",
     "<a href=\"https://example.org/auto\">https://example.org/auto</a>", "https://example.org/auto",
     "https://example.org/auto"},
};

// Builds a one-chapter book from the case's text and supplies the picture by hand, since the
// compile input carries no image data. Every case gets the image file, also those whose text shows
// no picture.
Book book_of(const LinkCase& c) {
  CompileInput input = input_of_chapters({{"Links", c.text}});
  input.title = "Links";
  Book book = build_book(input, false, {});
  book.id = "links";
  // The width and height repeat the numbers given to make_png, so the record agrees with the data
  // it describes.
  book.image_files["_assets/p.png"] =
      ImageFile{.name = "p.png", .data = test::make_png(60, 40), .media_type = "image/png", .width = 60, .height = 40};
  // Ties the picture block to the file added above: asset is set to the same string that is the
  // key in image_files.
  walk_book_images(book, [](Block& image) {
    if (image.src == "_assets/p.png") image.asset = image.src;
  });
  return book;
}

// Gives a copy of the named entry's bytes. A missing entry gives an empty string, which makes the
// search for a piece in it fail at the caller.
std::string entry(const std::vector<ZipEntry>& entries, std::string_view name) {
  for (const ZipEntry& e : entries)
    if (e.name == name) return e.bytes;
  return {};
}

// Each case goes through the five writers in turn, and its EPUB and PDF are saved in one temporary
// folder under the case's name. The folder has to outlive the loop, because the book checker runs
// once at the end over everything in it.
TEST(AddressesInLinks, EveryWriterKeepsTheLinkAndThePicture) {
  test::TempDir out;
  auto fonts = shared_font_store();
  ASSERT_TRUE(fonts) << fonts.error().display();
  for (const LinkCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Book book = book_of(c);
    EXPECT_EQ(book.images_skipped, 0u);

    const std::string markdown = md_write_book(book, "pictures");
    EXPECT_NE(markdown.find(c.markdown), std::string::npos) << markdown;

    // One preset serves the remaining writers, with format changed before each later one. It is
    // made anew for each case, so the font set for the PDF does not reach the next case's pages.
    CompilePreset preset;
    const std::string page = html_page_write(book, preset);
    EXPECT_NE(page.find(c.xhtml), std::string::npos) << page;

    preset.format = CompileFormat::epub;
    // The entries are searched instead of the finished archive, where the text may be compressed.
    // The archive itself is written below for the checker.
    const std::vector<ZipEntry> epub = epub_entries(book, preset, "2026-12-16T18:14:51Z");
    std::string chapters;
    // Joining all the pages spares the test from knowing which file holds the chapter.
    for (const ZipEntry& e : epub)
      if (e.name.ends_with(".xhtml")) chapters += e.bytes;
    EXPECT_NE(chapters.find(c.xhtml), std::string::npos) << chapters;
    auto epub_bytes = epub_write(book, preset, "2026-12-16T18:14:51Z");
    ASSERT_TRUE(epub_bytes) << epub_bytes.error().display();
    test::write_file(out / (std::string(c.name) + ".epub"), *epub_bytes);

    preset.format = CompileFormat::docx;
    const std::vector<ZipEntry> docx = docx_package_parts(book, preset);
    std::string words;
    const std::string document = entry(docx, "word/document.xml");
    // Gathers the text of the w:t elements with nothing between them, because a phrase may be
    // split over several runs: "the notes" and " at" in two runs become "the notes at".
    for (std::size_t at = 0; (at = document.find("<w:t", at)) != std::string::npos;) {
      const std::size_t open_end = document.find('>', at) + 1;
      const std::size_t close = document.find("</w:t>", open_end);
      // The fifth character tells a text element, with or without attributes, from longer names
      // with the same beginning, such as w:tbl.
      if (document.compare(at, 5, "<w:t>") == 0 || document.compare(at, 5, "<w:t ") == 0)
        words += document.substr(open_end, close - open_end);
      at = close;
    }
    EXPECT_NE(words.find(c.shown), std::string::npos) << document;
    // A DOCX keeps the addresses of outside links in this relationships part, not in the document
    // text.
    const std::string rels = entry(docx, "word/_rels/document.xml.rels");
    // The picture case has no target; without this condition it would look for an empty one and
    // fail.
    if (!c.target.empty()) {
      EXPECT_NE(rels.find("Target=\"" + c.target + "\""), std::string::npos) << rels;
    }

    preset.format = CompileFormat::pdf;
    preset.font = "Libertinus Serif";
    auto pdf = pdf_write(book, preset, **fonts);
    ASSERT_TRUE(pdf) << pdf.error().display();
    const std::filesystem::path pdf_file = out / (std::string(c.name) + ".pdf");
    test::write_file(pdf_file, pdf->bytes);
    // The tool reads the PDF from disk, so the file must be written first. The final "-" sends the
    // text to standard output.
    const std::string pdf_text = test::shell_output("pdftotext '" + pdf_file.string() + "' -");
    EXPECT_NE(pdf_text.find(c.shown), std::string::npos) << pdf_text;
    if (!c.target.empty()) {
      // Looks in the raw bytes for the address as a PDF literal string, which stands in
      // parentheses. This works as long as link targets are written uncompressed.
      EXPECT_NE(pdf->bytes.find("(" + c.target + ")"), std::string::npos);
    }
  }
  const std::string check = std::string(VORIN_SOURCE_DIR) + "/tests/data/export/check_books.sh";
  const std::string command = "bash '" + check + "' '" + out.path().string() + "'";
  // Zero means that the script ran and reported success for the whole folder.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
}  // namespace vorin
