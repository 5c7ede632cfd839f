#pragma once
// The layout of a printed book from its prepared value (pdf_book_json.hpp):
// title page, parts and chapters opening pages, justified paragraphs, headings
// kept with what follows, pictures that never split, footnotes on the page of
// their first mark (a long one continues on the next page), running heads and
// page numbers. Painting the pages gives the PDF's bytes.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "core/export/book.hpp"
#include "platform/typeset/font_store.hpp"

namespace vorin {

struct LaidOutBook;

struct LaidOutBookHandle {
  std::shared_ptr<LaidOutBook> book;
  uint32_t pages = 0;
};

// Lays the book value out in pages; the pictures come from the book's `image_files`,
// which the laid-out book refers to: paint it while the book lives.
Result<LaidOutBookHandle> pdf_typeset(const nlohmann::json& data, const FontStore& fonts, const Book& book);
// A line as laid out: its block (numbered in order of first placement over the
// whole book), the line's index in it, the block's line count and its left edge
// from the text area's.
struct BodyLine {
  uint32_t block = 0;
  int line = 0;
  int lines = 0;
  double x = 0;
};
// The body lines of each page, top to bottom (notes, heads and page numbers aside).
std::vector<std::vector<BodyLine>> pdf_body_lines(const LaidOutBookHandle& laid_out);
// The note lines of each page, top to bottom.
std::vector<std::vector<BodyLine>> pdf_note_lines(const LaidOutBookHandle& laid_out);

// Paints the laid-out pages into a PDF with its metadata.
Result<std::string> pdf_paint(const LaidOutBookHandle& laid_out);
// The scripts of the text that no installed font could show, in the order first
// met, over the layout and the painting so far (running heads are made when painted).
std::vector<std::string> pdf_missing_scripts(const LaidOutBookHandle& laid_out);

}  // namespace vorin
