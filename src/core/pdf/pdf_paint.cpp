/*
 * Paints the laid-out pages in order onto one canvas, whose finished bytes are the result. On each
 * page the body items come first, placed from the corner of the margins, then the notes at the
 * foot, the running head and the page number. Body and note lines go through the same helper,
 * which adds change rules and link areas to the text. The chapter title for running heads is
 * carried from page to page, so pages must be painted in order.
 */
#include <algorithm>

#include "core/pdf/pdf_laid_out_book.hpp"
#include "core/pdf/pdf_layout.hpp"
#include "platform/typeset/pdf_canvas.hpp"

namespace vorin {
namespace {

// Changes and links are ranges of the whole block's text and may run over several lines, so their
// parts are filtered to the line being painted: a link broken over two lines gets its areas in two
// calls.
void paint_text_line(PdfCanvas& canvas, const LaidOutBook& book, const TextPiece& piece, int line, double x,
                     double baseline) {
  canvas.draw_line(*piece.block, line, x, baseline);
  double size = piece.block->size();
  // Insertions underlined 0.18 em below the baseline with a 0.04 em stroke; deletions
  // struck through with a 0.06 em stroke.
  for (const ChangeSpan& change : piece.changes)
    for (const LinePiece& part : piece.block->range_pieces(change.start, change.end)) {
      if (part.line != line) continue;
      if (change.inserted)
        canvas.draw_rule(x + part.x0, baseline + 0.18 * size, part.x1 - part.x0, 0.04 * size);
      else
        canvas.draw_rule(x + part.x0, baseline - 0.26 * size, part.x1 - part.x0, 0.06 * size);
    }
  for (const LinkSpan& link : piece.links) {
    for (const LinePiece& part : piece.block->range_pieces(link.start, link.end)) {
      if (part.line != line) continue;
      double top = baseline - size * 0.9;
      if (!link.uri.empty())
        canvas.link_uri(x + part.x0, top, part.x1 - part.x0, size * 1.15, link.uri);
      else
        canvas.link_dest(x + part.x0, top, part.x1 - part.x0, size * 1.15, link.dest);
    }
  }
}

std::shared_ptr<TextPiece> head_piece(const LaidOutBook& book, const std::string& text, bool small_caps, bool italic) {
  TextBlockStyle style{.family = book.font, .size = book.size * kHeadScale, .width = book.area_width, .indent = 0,
                       .align = TextAlign::center, .lang = book.lang, .italic = italic, .bold = false,
                       .small_caps = small_caps};
  auto piece = std::make_shared<TextPiece>();
  piece->block = std::make_shared<TextBlock>(*book.context, text, std::vector<TextSpan>{}, style);
  return piece;
}

}  // namespace

Result<std::string> pdf_paint(const LaidOutBookHandle& handle) {
  const LaidOutBook& book = *handle.book;
  PdfCanvas canvas(book.page_width, book.page_height);
  canvas.set_metadata(book.title, book.author, "Vorin");
  std::optional<std::string> chapter;
  bool chapter_seen = false;
  for (std::size_t index = 0; index < book.pages.size(); ++index) {
    const Page& page = book.pages[index];
    if (index > 0) canvas.next_page();
    double ox = book.left;
    double oy = book.top;
    for (const Item& item : page.items) {
      switch (item.kind) {
        case ItemKind::line: paint_text_line(canvas, book, *item.text, item.line, ox + item.x, oy + item.y); break;
        case ItemKind::rule: canvas.draw_rule(ox + item.x, oy + item.y, item.width, item.height); break;
        case ItemKind::picture: {
          auto picture = book.pictures.find(item.key);
          if (picture != book.pictures.end())
            canvas.draw_picture(item.key, picture->second->data, ox + item.x, oy + item.y, item.width, item.height);
          break;
        }
      }
    }
    if (!page.notes.empty()) {
      // Notes are placed up from the foot: with a 10.5 pt body the rule lies 6.3 pt below the top
      // of the notes' height, and the lines start 4.2 pt further down.
      double y = oy + book.area_height - notes_height(page.notes, book.size) + 0.6 * book.size;
      canvas.draw_rule(ox, y, book.area_width * 0.3, 0.5);
      y += 0.4 * book.size;
      for (const NoteLine& line : page.notes) {
        // Gap and cap height lead down to this line's baseline; the link target sits above the
        // capitals, so that a jump shows the whole line.
        y += line.gap + line.cap;
        if (!line.dest.empty()) canvas.dest(line.dest, ox, y - line.cap * 1.5);
        paint_text_line(canvas, book, *line.text, line.line, ox + line.x, y);
      }
    }
    uint32_t number = static_cast<uint32_t>(index + 1);
    bool head = book.running_heads && !page.title && !page.opening;
    if (head) {
      std::optional<std::string> text;
      if (number % 2 == 0) text = book.title;
      else if (chapter_seen && chapter) text = *chapter;
      if (text && !text->empty()) {
        auto piece = head_piece(book, *text, number % 2 == 0, number % 2 == 1);
        // Just the first line is drawn, so a title too long for the width is cut there instead of
        // running on towards the text.
        for (int i = 0; i < std::min(1, piece->block->line_count()); ++i)
          canvas.draw_line(*piece->block, i, ox, book.top * 0.7);
      }
    }
    if (book.page_numbers && !page.title) {
      auto piece = head_piece(book, std::to_string(number), false, false);
      canvas.draw_line(*piece->block, 0, ox, oy + book.area_height + 0.3 * book.bottom + book.cap * book.size * kHeadScale);
    }
    // Updated after the head is drawn: a chapter first recorded on page 5 names the heads from
    // page 7 on, the next odd page.
    if (page.has_chapter) {
      chapter = page.chapter;
      chapter_seen = true;
    }
  }
  return canvas.finish();
}


}  // namespace vorin
