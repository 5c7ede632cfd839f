#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "core/export/export_test_books.hpp"
#include "core/pdf/id_hyphenation.hpp"
#include "core/pdf/pdf_write.hpp"
#include "support/picture_fixtures.hpp"
#include "support/shell_output.hpp"
#include "support/temp_dir.hpp"

namespace vorin {
namespace {

const FontStore& fonts() {
  auto store = shared_font_store();
  if (!store) ADD_FAILURE() << store.error().display();
  return **store;
}

std::string words(const std::string& seed, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + seed + std::to_string(i % 7);
  return out;
}

// An English book in two parts: a long chapter with a note cited twice and a long
// note, an untitled chapter, pictures with captions, a link and a kept comment.
Book english_book() {
  std::string long_note(3000, 'x');
  for (std::size_t i = 7; i < long_note.size(); i += 8) long_note[i] = ' ';
  std::string first = "# Opening\n\nThe first paragraph has a mark.[^a] " + words("alpha", 120) +
                      "\n\n" + words("bravo", 200) + " Again the same note.[^a] And a long one.[^long]\n\n" +
                      words("charlie", 300) + " Visit [the site](https://example.com/a'b) today. "
                      "{>>a private remark<<}\n\n[^a]: The shared note text.\n\n[^long]: Long note " + long_note + " end of long note.";
  CompileInput input = input_of_chapters({{"Opening", first}, {"", words("delta", 900) + " {++inserted words++} and {--removed words--}."},
                                          {"Pictures", "Before.\n\n![A wide map](_assets/wide.png)\n\n![](_assets/photo.jpg)\n\nAfter."}},
                                         CompileSuggestions::marked, CompileComments::keep);
  input.title = "The Test Book";
  input.author = "Ann Author";
  input.plan[0].part_title = "Part One";
  input.plan[1].chapters[0].title = std::nullopt;
  input.plan[2].part_title = "Part Two";
  Book book = build_book(input, true, {});
  book.id = "book1";
  book.image_files["_assets/wide.png"] = ImageFile{.name = "wide.png", .data = test::make_png(600, 200),
                                                   .media_type = "image/png", .width = 600, .height = 200};
  book.image_files["_assets/photo.jpg"] = ImageFile{.name = "photo.jpg", .data = test::make_jpeg(300, 200),
                                                    .media_type = "image/jpeg", .width = 300, .height = 200};
  walk_book_images(book, [](Block& image) {
    if (image.src == "_assets/wide.png" || image.src == "_assets/photo.jpg") image.asset = image.src;
  });
  return book;
}

Book indonesian_book() {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "Pemerintahan Indonesia mengambil keputusan bersejarah akhirnya, sekolah dan bangunan "
            "dipertanggungjawabkan kepada masyarakat. ";
  CompileInput input = input_of_chapters({{"Bab Satu", text}, {"Bab Dua", text}});
  input.title = "Buku Uji";
  input.lang = "id-ID";
  Book book = build_book(input, true, {});
  book.id = "book2";
  return book;
}

CompilePreset pdf_preset(PageSize page) {
  CompilePreset preset;
  preset.format = CompileFormat::pdf;
  preset.page = page;
  preset.font = "Libertinus Serif";
  preset.running_heads = true;
  preset.page_numbers = true;
  return preset;
}

// The text of each page (pdftotext splits pages with a form feed).
std::vector<std::string> page_texts(const std::filesystem::path& pdf) {
  std::string all = test::shell_output("pdftotext -layout '" + pdf.string() + "' -");
  std::vector<std::string> pages;
  std::size_t from = 0;
  for (std::size_t at; (at = all.find('\f', from)) != std::string::npos; from = at + 1) pages.push_back(all.substr(from, at - from));
  return pages;
}

std::size_t page_with(const std::vector<std::string>& pages, const std::string& text) {
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i].find(text) != std::string::npos) return i;
  return pages.size();
}

TEST(FontStore, HoldsTheCarriedFacesAndTheSystemFonts) {
  const FontStore& store = fonts();
  EXPECT_TRUE(store.families_lower.contains("libertinus serif"));
  EXPECT_TRUE(store.families_lower.contains("dejavu serif"));
  EXPECT_TRUE(std::filesystem::is_regular_file(store.folder / "OFL.txt"));
  auto again = shared_font_store();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, &store);  // made once per run
}

TEST(PdfWrite, SameBookGivesSameBytes) {
  Book book = english_book();
  auto first = pdf_write(book, pdf_preset(PageSize::a5), fonts());
  auto second = pdf_write(book, pdf_preset(PageSize::a5), fonts());
  ASSERT_TRUE(first) << first.error().display();
  ASSERT_TRUE(second);
  EXPECT_GT(first->pages, 4u);
  EXPECT_EQ(first->bytes, second->bytes);
  EXPECT_NE(first->bytes.find("/ID [<"), std::string::npos);
  EXPECT_EQ(first->bytes.find("a private remark"), std::string::npos);
  EXPECT_TRUE(first->missing_fonts.empty());
}

TEST(PdfWrite, UnknownFontIsReportedOnceAndReplaced) {
  CompilePreset preset = pdf_preset(PageSize::a5);
  preset.font = "  No Such Font  ";
  auto out = pdf_write(indonesian_book(), preset, fonts());
  ASSERT_TRUE(out) << out.error().display();
  EXPECT_EQ(out->missing_fonts, std::vector<std::string>{"No Such Font"});
  EXPECT_NE(out->bytes.find("LibertinusSerif"), std::string::npos);
  preset.font = " dejavu serif ";
  out = pdf_write(indonesian_book(), preset, fonts());
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->missing_fonts.empty());
  EXPECT_NE(out->bytes.find("DejaVuSerif"), std::string::npos);
}

TEST(PdfWrite, EmptyBooksStillMakeAPage) {
  for (bool title_page : {false, true}) {
    Book book;
    book.id = "empty";
    book.title_page = title_page;
    auto out = pdf_write(book, pdf_preset(PageSize::trade), fonts());
    ASSERT_TRUE(out) << out.error().display();
    EXPECT_EQ(out->pages, 1u) << title_page;
    EXPECT_TRUE(out->bytes.starts_with("%PDF-"));
  }
}

// Paragraphs of many lengths with headings between them, and one paragraph taller
// than a page: a split leaves two lines or more on each side when the block has
// four lines or more, a shorter block never splits, no heading ends a page, every
// line is placed once and in order, and the tall paragraph still runs over pages.
TEST(PdfLayout, SplitParagraphsLeaveNoLoneLines) {
  std::string text;
  const int lengths[] = {14, 30, 45, 22, 70, 9, 100, 38, 55, 160};
  std::vector<bool> heading = {true};  // by block: the chapter's title first
  for (int i = 0; i < 240; ++i) {
    bool section = i % 2 == 1;  // a heading, then a short paragraph, at many heights on the page
    if (section) {
      text += "## Section " + std::to_string(i) + "\n\n";
      heading.push_back(true);
    }
    text += words("w" + std::to_string(i) + "x", section ? 20 + i % 3 * 5 : lengths[i % 10] + i % 7) + "\n\n";
    heading.push_back(false);
  }
  text += words("tall", 2500) + "\n\nLast.";
  CompileInput input = input_of_chapters({{"Lines", text}});
  input.title = "Breaks";
  Book book = build_book(input, false, {});
  book.id = "breaks";
  for (PageSize size : {PageSize::a5, PageSize::letter}) {
    auto layout = pdf_layout_book(book, pdf_preset(size), fonts());
    ASSERT_TRUE(layout) << layout.error().display();
    std::vector<std::vector<BodyLine>> pages = pdf_body_lines(layout->laid_out);
    std::map<uint32_t, std::vector<int>> per_page;  // block: its line count on each page it is on
    std::map<uint32_t, int> next_line;
    std::map<uint32_t, int> line_counts;
    std::map<uint32_t, std::size_t> last_page;
    for (std::size_t page = 0; page < pages.size(); ++page) {
      if (!pages[page].empty() && pages[page].back().block < heading.size())
        EXPECT_FALSE(heading[pages[page].back().block]) << "a heading ends page " << page;
      for (const BodyLine& line : pages[page]) {
        EXPECT_EQ(line.line, next_line[line.block]++) << "page " << page << " block " << line.block;
        line_counts[line.block] = line.lines;
        auto& counts = per_page[line.block];
        if (counts.empty() || last_page[line.block] != page) counts.push_back(0);
        last_page[line.block] = page;
        ++counts.back();
      }
    }
    int splits = 0;
    std::size_t most_pages = 0;
    for (const auto& [block, counts] : per_page) {
      EXPECT_EQ(next_line[block], line_counts[block]) << "block " << block << " lost lines";
      most_pages = std::max(most_pages, counts.size());
      if (counts.size() < 2) continue;
      ++splits;
      EXPECT_GE(line_counts[block], 4) << "block " << block << " of " << line_counts[block] << " lines split";
      EXPECT_GE(counts.front(), 2) << "block " << block << ": one line at a page's foot";
      EXPECT_GE(counts.back(), 2) << "block " << block << ": one line at a page's top";
    }
    EXPECT_GE(splits, 5);
    EXPECT_GE(most_pages, 3u);  // the tall paragraph
  }
}

// A note holding a quote and a list is set as the body sets them: the quote
// indented, each item its own block behind its marker.
TEST(PdfLayout, NotesSetQuotesAndListsAsTheBodyDoes) {
  CompileInput input = input_of_chapters({{"Notes", "A line with a note.[^n]\n\n"
                                                    "[^n]: Before the list.\n\n"
                                                    "    > A quoted line of the note.\n\n"
                                                    "    3. first item\n"
                                                    "    4. second item\n"}});
  input.title = "Notes";
  Book book = build_book(input, false, {});
  book.id = "notes";
  auto layout = pdf_layout_book(book, pdf_preset(PageSize::a5), fonts());
  ASSERT_TRUE(layout) << layout.error().display();
  std::vector<std::vector<BodyLine>> pages = pdf_note_lines(layout->laid_out);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<double> block_x;  // each note block's left edge
  for (const BodyLine& line : pages[0])
    if (line.line == 0) block_x.push_back(line.x);
  ASSERT_EQ(block_x.size(), 4u);  // the paragraph, the quote, two items
  EXPECT_EQ(block_x[0], 0);
  EXPECT_GT(block_x[1], 0);
  EXPECT_GT(block_x[2], 0);
  EXPECT_EQ(block_x[2], block_x[3]);

  if (test::shell_output("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils is not installed";
  auto pdf = pdf_write(book, pdf_preset(PageSize::a5), fonts());
  ASSERT_TRUE(pdf) << pdf.error().display();
  test::TempDir dir;
  std::filesystem::path file = dir.path() / "notes.pdf";
  FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(pdf->bytes.data(), 1, pdf->bytes.size(), out);
  std::fclose(out);
  std::string text = test::shell_output("pdftotext '" + file.string() + "' -");
  EXPECT_NE(text.find("3. first item"), std::string::npos) << text;
  EXPECT_NE(text.find("4. second item"), std::string::npos) << text;
}

TEST(PdfWrite, TrailerIdIsAddedWithoutMovingOffsets) {
  std::string pdf = "%PDF-1.5\nxref\n0 1\ntrailer\n<< /Size 1\n>>\nstartxref\n9\n%%EOF\n";
  std::string with = pdf_with_trailer_id(pdf, "vorin-x");
  EXPECT_EQ(with.substr(0, pdf.find("<<") + 2), pdf.substr(0, pdf.find("<<") + 2));
  EXPECT_NE(with.find("<< /ID [<"), std::string::npos);
  EXPECT_EQ(pdf_with_trailer_id(with, "vorin-x"), with);  // never twice
  EXPECT_EQ(pdf_with_trailer_id("no trailer", "vorin-x"), "no trailer");
}

// Fixture books written and checked with the outside tools (qpdf, poppler's tools)
// by tests/core/pdf/check_pdf_books.sh; the pages are rendered into
// build/test-artifacts/pdf for a look.
TEST(PdfWrite, FixtureBooksPassTheOutsideTools) {
  if (test::shell_output("for t in qpdf pdfinfo pdftotext pdffonts pdfimages pdftoppm; do command -v $t; done | wc -l").find('6') == std::string::npos)
    GTEST_SKIP() << "qpdf and poppler-utils are not installed";
  test::TempDir dir;
  struct Fixture { std::string name; Book book; PageSize page; };
  std::vector<Fixture> fixtures{{"english-a5", english_book(), PageSize::a5},
                                {"english-letter", english_book(), PageSize::letter},
                                {"indonesian-a5", indonesian_book(), PageSize::a5}};
  for (const Fixture& f : fixtures) {
    auto out = pdf_write(f.book, pdf_preset(f.page), fonts());
    ASSERT_TRUE(out) << out.error().display();
    test::write_file(dir / (f.name + ".pdf"), out->bytes);
    test::write_file(dir / (f.name + ".pages"), std::to_string(out->pages) + "\n");
  }
  std::string artifacts = std::string(VORIN_BIN_DIR) + "/../test-artifacts/pdf";
  std::string script = std::string(VORIN_SOURCE_DIR) + "/tests/core/pdf/check_pdf_books.sh";
  if (const char* keep = std::getenv("VORIN_KEEP_PDF_FIXTURES")) test::shell_output("cp '" + dir.path().string() + "'/*.pdf '" + keep + "'");
  std::string report = test::shell_output("bash '" + script + "' '" + dir.path().string() + "' '" + artifacts + "' 2>&1; echo status=$?");
  EXPECT_NE(report.find("status=0"), std::string::npos) << report;

  // Page by page: the title page alone, opening pages without heads, heads on the others,
  // each note on the page of its first mark.
  std::vector<std::string> pages = page_texts(dir / "english-a5.pdf");
  ASSERT_GT(pages.size(), 5u);
  EXPECT_NE(pages[0].find("The Test Book"), std::string::npos);
  EXPECT_NE(pages[0].find("Ann Author"), std::string::npos);
  EXPECT_EQ(pages[0].find("Part One"), std::string::npos);
  std::size_t part = page_with(pages, "Part One");
  EXPECT_EQ(part, 1u);
  std::size_t opening = page_with(pages, "Opening");
  EXPECT_EQ(opening, 2u);
  EXPECT_EQ(pages[opening].find("The Test Book"), std::string::npos);  // no head on an opening page
  EXPECT_EQ(page_with(pages, "The shared note text."), page_with(pages, "has a mark."));
  EXPECT_EQ(page_with(pages, "Long note"), page_with(pages, "And a long one."));
  // The long note is taller than what is left of its page: it continues on the next.
  EXPECT_EQ(page_with(pages, "end of long note."), page_with(pages, "Long note") + 1);
  // Even pages carry the title, odd pages the chapter opened before them.
  EXPECT_NE(pages[3].find("The Test Book"), std::string::npos) << pages[3];  // small capitals keep their letters
  EXPECT_NE(pages[4].find("Opening"), std::string::npos) << pages[4];
  EXPECT_EQ(page_with(pages, "a private remark"), pages.size());
  // The untitled chapter clears the odd pages' head.
  int odd_after_untitled = 0;
  for (std::size_t i = page_with(pages, "delta0") + 1; i < pages.size() && pages[i].find("delta0") != std::string::npos; ++i)
    if ((i + 1) % 2 == 1) {
      EXPECT_EQ(pages[i].find("Opening"), std::string::npos) << i;
      ++odd_after_untitled;
    }
  EXPECT_GT(odd_after_untitled, 0);
  EXPECT_LT(page_with(pages, "inserted words"), pages.size());
  EXPECT_LT(page_with(pages, "removed words"), pages.size());
}

// A line of the Indonesian book ends in a hyphen only where the Indonesian rules
// put a soft hyphen.
TEST(PdfWrite, IndonesianLinesBreakAtSyllables) {
  test::TempDir dir;
  CompilePreset preset = pdf_preset(PageSize::a5);
  preset.running_heads = preset.page_numbers = false;  // a broken word then continues on the next line
  auto out = pdf_write(indonesian_book(), preset, fonts());
  ASSERT_TRUE(out) << out.error().display();
  test::write_file(dir / "id.pdf", out->bytes);
  std::string text = test::shell_output("pdftotext '" + (dir / "id.pdf").string() + "' -");
  // The printed hyphen of a line broken at a soft hyphen reads as the soft hyphen.
  for (std::size_t at; (at = text.find("\u00AD")) != std::string::npos;) text.replace(at, 2, "-");
  std::vector<std::string> lines;
  for (std::size_t from = 0, at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(text.substr(from, at - from));
  int breaks = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() < 2 || line.back() != '-') continue;
    std::size_t start = line.find_last_of(' ', line.size() - 2);
    std::string head = line.substr(start == std::string::npos ? 0 : start + 1);
    head.pop_back();
    std::string next;
    for (std::size_t j = i + 1; j < lines.size() && next.empty(); ++j)
      next = lines[j].substr(lines[j].starts_with('\f') ? 1 : 0);  // over a page's end
    std::string tail = next.substr(0, next.find_first_of(" ,."));
    std::vector<std::size_t> allowed = id_word_breaks(head + tail);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), head.size()), allowed.end()) << head << "|" << tail;
    ++breaks;
  }
  EXPECT_GT(breaks, 0) << text.substr(0, 600);
}

// Text in scripts the book's faces lack: an installed face that has them sets it
// and is embedded; with no such face the output names each script whose
// letters print as empty boxes, once, in the order first met.
TEST(PdfWrite, ScriptsTheBookFacesLackFallBackOrAreNamed) {
  test::TempDir dir;
  auto write = [&](const std::string& name, const std::string& text, const FontStore& store) {
    CompileInput input = input_of_chapters({{"Chapter", text}});
    input.title = "Scripts";
    Book book = build_book(input, false, {});
    book.id = name;
    auto out = pdf_write(book, pdf_preset(PageSize::a5), store);
    EXPECT_TRUE(out) << out.error().display();
    if (out) test::write_file(dir / (name + ".pdf"), out->bytes);
    return out ? out->missing_scripts : std::vector<std::string>{"not written"};
  };
  const std::string japanese = "She wrote こんにちは、世界 and カタカナ.";

  ASSERT_FALSE(test::shell_output("fc-list :lang=ja").empty()) << "no Japanese face is installed (scripts/install-deps)";
  EXPECT_EQ(write("japanese", japanese, fonts()), std::vector<std::string>{});
  const std::string text = test::shell_output("pdftotext '" + (dir / "japanese.pdf").string() + "' -");
  EXPECT_NE(text.find("こんにちは、世界"), std::string::npos) << text;
  EXPECT_NE(text.find("カタカナ"), std::string::npos) << text;
  const std::string faces = test::shell_output("pdffonts '" + (dir / "japanese.pdf").string() + "'");
  const std::string family = test::shell_output("fc-match -f '%{postscriptname}' ':lang=ja'");
  ASSERT_FALSE(family.empty());
  const std::size_t row = faces.find(family);
  ASSERT_NE(row, std::string::npos) << family << " not in\n" << faces;
  const std::string line = faces.substr(row, faces.find('\n', row) - row);
  EXPECT_NE(line.find(" yes yes "), std::string::npos) << line;  // embedded, as a subset

  auto carried = font_store_create(FontScan::carried_only);
  ASSERT_TRUE(carried) << carried.error().display();
  EXPECT_EQ(write("carried", japanese, **carried), (std::vector<std::string>{"Hiragana", "Han", "Katakana"}));
  EXPECT_EQ(write("carried-latin", "Only Latin letters, “quoted”.", **carried), std::vector<std::string>{});

  // Old Hungarian letters, in a heading too.
  if (!test::shell_output("fc-list ':charset=10c80'").empty()) GTEST_SKIP() << "a face for Old Hungarian is installed";
  EXPECT_EQ(write("rare", "# Title \U00010C80\n\nText \U00010C81\U00010C82 and more.", fonts()),
            std::vector<std::string>{"Old Hungarian"});
}

}  // namespace
}  // namespace vorin
