/*
 * Sets the prepared book value into pages, from the top of the book to its end, with one layouter
 * holding the current page and vertical position. Text becomes pieces of shaped lines, and `flow`
 * puts these on pages one by one, together with the notes they are first to mark. When a line does
 * not fit, `flow` may take lines back off the page and set them again on the next, which is why
 * page states are recorded as it goes. Notes without room are carried to later pages. The measures
 * in the output book must be set before the layouter is built, and the functions at the end report
 * which lines landed on which page.
 */
#include "core/pdf/pdf_layout.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <type_traits>

#include "core/pdf/pdf_book_json.hpp"
#include "core/pdf/pdf_json_fields.hpp"
#include "core/pdf/pdf_laid_out_book.hpp"
#include "core/pdf/pdf_notes.hpp"
#include "core/pdf/pdf_paragraph_text.hpp"
#include "platform/typeset/dictionary_hyphenator.hpp"
#include "platform/typeset/text_block.hpp"

namespace vorin {
namespace {

using Json = nlohmann::json;

// Where a block of `n` lines that overflows before line `i` breaks instead: a
// split leaves at least two lines at the foot of the page and carries at least
// two over when the block has four lines or more; a shorter block moves whole.
// Answers 0 (move whole) only when the block may move, and never a line at or
// before `first_on_page` otherwise, so every break makes progress; `i` when
// nothing better can be done (a block taller than a page).
int break_line(int i, int n, int first_on_page, bool may_move) {
  // Moving whole needs a block that still has its first line on this page and may move; otherwise
  // the break falls at the line that overflowed.
  int whole = first_on_page == 0 && may_move ? 0 : i;
  if (n < 4) return whole;
  int at = n - i < 2 ? n - 2 : i;
  if (at - first_on_page < 2) return first_on_page == 0 ? whole : i;
  return at;
}

// `y_` runs down the current page's text area, and blocks add to it through `flow`, `image` or
// `place_lines`. Space between blocks is not added when a block ends: it is kept in `last_below_`,
// and the next block takes the larger of that and its own space above.
class Layouter {
 public:
  Layouter(LaidOutBook& out, const Json& data, const Book& book) : out_(out), data_(data), book_(book) {
    const Json& cfg = member(data, "cfg");
    size_ = out.size;
    cap_ = out.cap;
    book_paragraphs_ = flag_of(cfg, "book");
    chapter_level_ = static_cast<int>(number_of(cfg, "chapter_level", 1));
    scene_break_ = text_of(cfg, "scene_break");
    std::string mono;
    for (const Json& name : member(cfg, "mono"))
      if (name.is_string()) mono += name.get<std::string>() + ",";
    // A comma-separated list of families in order of preference, with the generic name last, as in
    // "Courier New,monospace".
    mono_ = mono + "monospace";
    // Indonesian text already has its soft hyphens from `pdf_prepare_text`, so no dictionary is
    // opened for it.
    hyphenator_ = out.lang == "id" ? nullptr : DictionaryHyphenator::open(out.lang);
  }

  void run() {
    if (flag_of(data_, "title_page")) title_page();
    for (const Json& division : member(data_, "divisions")) {
      if (text_of(division, "t") == "part") {
        open_page();
        // The bare title is wrapped in a text node so that it takes the same path as a heading
        // inside the text; without a title the heading has no content.
        heading(member(division, "title").is_string() ? Json::array({Json{{"t", "text"}, {"v", text_of(division, "title")}}})
                                                      : Json::array(),
                1);
        for (const Json& chapter : member(division, "chapters")) this->chapter(chapter);
      } else {
        chapter(division);
      }
    }
    // Notes still waiting when the body has ended get further pages with no body text.
    while (!carried_.empty()) {
      new_page();
      place_carried_notes();
    }
    // A book with nothing to set still has one page.
    if (out_.pages.empty()) out_.pages.emplace_back();
  }

 private:
  Page& page() {
    if (out_.pages.empty()) new_page();
    return out_.pages.back();
  }

  // Resets the position before the carried notes go in, so the room they take is already known
  // when the first line of the body is tried.
  void new_page() {
    out_.pages.emplace_back();
    y_ = 0;
    at_top_ = true;
    last_below_ = 0;
    last_was_para_ = false;
    after_kept_ = false;
    place_carried_notes();
  }

  // A page break unless the current page is still empty.
  void open_page() {
    // A page on which nothing was set is used again, which avoids a blank page between two
    // openings.
    if (out_.pages.empty() || !at_top_ || out_.pages.back().title) new_page();
    page().opening = true;
  }

  double body_limit() { return out_.area_height - notes_height(page().notes, size_); }

  void title_page() {
    new_page();
    page().title = true;
    std::string author = out_.author;
    auto title_block = text_block(out_.title, {}, size_ * 2.2, TextAlign::center, false, false);
    double title_h = block_height(*title_block->block, size_ * 2.2);
    double total = title_h;
    std::shared_ptr<TextPiece> author_block;
    double author_h = 0;
    if (!author.empty()) {
      author_block = text_block(author, {}, size_ * 1.3, TextAlign::center, false, false);
      author_h = block_height(*author_block->block, size_ * 1.3);
      total += size_ * 1.2 + author_h;
    }
    // A third of the free height goes above the title: 300 free puts it at 100. Titles taller than
    // the page start at the top.
    double free = std::max(0.0, out_.area_height - total);
    double y = free / 3;
    place_lines(title_block, 0, y, size_ * 2.2);
    if (author_block) place_lines(author_block, 0, y + title_h + size_ * 1.2, size_ * 1.3);
    // What follows opens a page of its own (open_page never writes on the title page).
  }

  void chapter(const Json& chapter) {
    open_page();
    // This reference must not be used once `heading` or `blocks` has run: they can add pages, and
    // a growing vector moves its elements.
    Page& p = page();
    p.has_chapter = true;
    const Json& title = member(chapter, "title");
    p.chapter = title.is_string() ? std::optional<std::string>(title.get<std::string>()) : std::nullopt;
    if (title.is_string()) {
      heading(Json::array({Json{{"t", "text"}, {"v", title.get<std::string>()}}}), chapter_level_);
    } else {
      // An untitled chapter starts 3 em down. Clearing `at_top_` makes the page count as used and
      // lets the first block add its own space above.
      y_ += 3 * size_;
      at_top_ = false;
      last_below_ = 0;
    }
    bool first = true;
    for (const Json& scene : member(chapter, "scenes")) {
      if (!first) scene_break();
      first = false;
      blocks(member(scene, "blocks"), 0, out_.area_width);
    }
  }

  void blocks(const Json& list, double x, double width) {
    for (const Json& block : list) this->block(block, x, width);
  }

  void block(const Json& node, double x, double width) {
    std::string t = text_of(node, "t");
    if (t == "para") {
      paragraph(member(node, "c"), x, width);
    } else if (t == "heading") {
      heading(member(node, "c"), static_cast<int>(number_of(node, "level", 1)));
    } else if (t == "quote") {
      // Cleared before and after, so that neither the first paragraph of the quote nor the one
      // following it gets a first-line indent.
      last_was_para_ = false;
      blocks(member(node, "c"), x + 1.2 * size_, width - 2.4 * size_);
      last_was_para_ = false;
    } else if (t == "list") {
      list(node, x, width);
    } else if (t == "code_block") {
      ParagraphText text;
      text.text = text_of(node, "v");
      auto piece = make_piece(text, mono_, size_ * 0.8, width, 0, TextAlign::left, false, false);
      flow(piece, x, size_ * 0.8, para_spacing(), para_spacing(), false);
      last_was_para_ = false;
    } else if (t == "scene_break") {
      scene_break();
    } else if (t == "image") {
      image(node, x, width);
    }
  }

  // In book style paragraphs are set as close as the lines within them, 0.62 em as in `kLeading`,
  // and the indent tells them apart; otherwise 1.1 em separates them. At size 10 that is 6.2 or
  // 11.
  double para_spacing() const { return (book_paragraphs_ ? 0.62 : 1.1) * size_; }

  void paragraph(const Json& inlines, double x, double width, const std::string& marker = {}) {
    ParagraphText text;
    text.text = marker;
    inline_list(inlines, InlineStyle{}, text);
    double indent = (book_paragraphs_ && last_was_para_ && marker.empty()) ? 1.4 * size_ : 0;
    // The indent of -1.2 em for a marker cancels the 1.2 em that `list` adds to `x`, so the marker
    // starts at the list's own edge and the text beside it.
    auto piece = make_piece(text, out_.font, size_, width, marker.empty() ? indent : -1.2 * size_, TextAlign::justify,
                            false, false);
    flow(piece, x, size_, para_spacing(), para_spacing(), false);
    last_was_para_ = true;
  }

  void list(const Json& node, double x, double width) {
    for_each_list_item(node, [&](const std::string& marker, const Json& item) {
      bool first = true;
      for (const Json& block : item) {
        if (first && text_of(block, "t") == "para") {
          last_was_para_ = false;
          paragraph(member(block, "c"), x + 1.2 * size_, width - 1.2 * size_, marker);
        } else {
          // A first block that is not a paragraph cannot hold the marker in its text, so the
          // marker gets a line of its own with no space asked for below it. An item without blocks
          // prints nothing but still uses up its number.
          if (first) {
            ParagraphText text;
            text.text = marker;
            flow(make_piece(text, out_.font, size_, width, 0, TextAlign::left, false, false), x, size_, para_spacing(),
                 0, false);
          }
          this->block(block, x + 1.2 * size_, width - 1.2 * size_);
        }
        first = false;
      }
      last_was_para_ = false;
    });
  }

  void heading(const Json& inlines, int level) {
    ParagraphText text;
    inline_list(inlines, InlineStyle{}, text);
    // With chapters at level 2, a part title at level 1 is set at 1.9 em and a chapter title at
    // 1.5 em. Deeper headings are smaller, bold and left-aligned.
    if (level <= chapter_level_) {
      double em = level < chapter_level_ ? 1.9 : 1.5;
      auto piece = make_piece(text, out_.font, size_ * em, out_.area_width, 0, TextAlign::center, false, false);
      flow(piece, 0, size_ * em, 4 * size_, 2.5 * size_, true);
    } else {
      double em = level == 2 ? 1.2 : 1.0;
      auto piece = make_piece(text, out_.font, size_ * em, out_.area_width, 0, TextAlign::left, false, true);
      flow(piece, 0, size_ * em, 1.4 * size_, 0.9 * size_, true);
    }
    last_was_para_ = false;
  }

  void scene_break() {
    ParagraphText text;
    text.text = scene_break_;
    flow(make_piece(text, out_.font, size_, out_.area_width, 0, TextAlign::center, false, false), 0, size_, 1.2 * size_,
         1.2 * size_, false);
    last_was_para_ = false;
  }

  void image(const Json& node, double x, double width) {
    std::string file = text_of(node, "file");
    auto picture = out_.pictures.find(file);
    // The width check also protects the division by it below.
    if (picture == out_.pictures.end() || picture->second->width == 0) return;
    // `width_pt` was fitted to the full text area, but a quote or list item is narrower. A 600 by
    // 900 picture of 300 points in a width of 200 becomes 200 by 300.
    double w = std::min(number_of(node, "width_pt", 0), width);
    double h = w * picture->second->height / picture->second->width;
    std::string alt = text_of(node, "alt");
    std::shared_ptr<TextPiece> caption;
    double caption_h = 0;
    if (!alt.empty()) {
      ParagraphText text;
      text.text = alt;
      caption = make_piece(text, out_.font, size_ * 0.9, width, 0, TextAlign::center, true, false);
      caption_h = 0.6 * size_ + block_height(*caption->block, size_ * 0.9);
    }
    double gap = at_top_ ? 0 : std::max(last_below_, 1.4 * size_);
    // A picture and its caption are kept on one page. At the top of a page they are placed even if
    // too tall, as another page would have no more room.
    if (!at_top_ && y_ + gap + h + caption_h > body_limit()) {
      new_page();
      gap = 0;
    }
    double top = y_ + gap;
    Item item{.kind = ItemKind::picture, .x = x + (width - w) / 2, .y = top, .width = w, .height = h, .key = file};
    page().items.push_back(item);
    y_ = top + h;
    at_top_ = false;
    if (caption) {
      place_lines(caption, x, y_ + 0.6 * size_, size_ * 0.9);
      // `caption_h` holds the 0.6 em gap and the lines, so `y_` ends on the caption's last
      // baseline.
      y_ += caption_h;
    }
    last_below_ = 1.4 * size_;
    last_was_para_ = false;
    // Ends the run of kept blocks, so a heading before the picture is not moved along with a later
    // block.
    after_kept_ = false;
  }

  // Places the lines of a block at a fixed top without page breaks (title page, captions).
  void place_lines(const std::shared_ptr<TextPiece>& piece, double x, double top, double size) {
    double baseline = top + cap_ * size;
    for (int i = 0; i < piece->block->line_count(); ++i) {
      page().items.push_back(Item{.kind = ItemKind::line, .text = piece, .line = i, .x = x, .y = baseline});
      baseline += (cap_ + kLeading) * size;
    }
    at_top_ = false;
  }

  // Measured from the top of the first line's capitals to the last baseline. Three lines at size
  // 10 with a cap height of 0.66 take 6.6 + 2 * 12.8 = 32.2.
  double block_height(const TextBlock& block, double size) const {
    int n = block.line_count();
    return n == 0 ? 0 : cap_ * size + (n - 1) * (cap_ + kLeading) * size;
  }

  // What the current page holds so far, to take back what follows it.
  struct PageMark {
    // Counts, not copies: going back cuts off what was appended since, so a mark is good only
    // while its page is the current one.
    std::size_t items = 0;
    std::size_t notes = 0;
    std::size_t carried = 0;
    double y = 0;
    double last_below = 0;
  };
  PageMark mark() { return {page().items.size(), page().notes.size(), carried_.size(), y_, last_below_}; }
  // Does not restore `at_top_`; `flow` starts a new page right after, which sets it.
  void take_back_to(const PageMark& m) {
    Page& p = page();
    p.items.erase(p.items.begin() + static_cast<std::ptrdiff_t>(m.items), p.items.end());
    p.notes.erase(p.notes.begin() + static_cast<std::ptrdiff_t>(m.notes), p.notes.end());
    carried_.erase(carried_.begin() + static_cast<std::ptrdiff_t>(m.carried), carried_.end());
    y_ = m.y;
    last_below_ = m.last_below;
  }

  // Flows a block's lines down the pages. A kept block (a heading) goes whole
  // onto the page that also has room for two lines after it, and moves on with
  // the block after it when that one moves whole. Other blocks split with no
  // lone line at a page's foot or top (break_line).
  void flow(const std::shared_ptr<TextPiece>& piece, double x, double size, double above, double below, bool keep) {
    int n = piece->block->line_count();
    if (keep && !at_top_) {
      double gap = std::max(last_below_, above);
      // The last term is two body lines: at size 10 with a cap height of 0.66, 19.4. It keeps a
      // heading from standing alone at the foot of the page.
      double need = gap + block_height(*piece->block, size) + below + (2 * cap_ + kLeading) * size_;
      if (y_ + need > body_limit()) new_page();
    }
    // Where the block starts, with the kept blocks right before it.
    PageMark own_start = mark();
    // A block that starts at the top of a page gains nothing by moving and would leave an empty
    // page behind.
    bool may_move = !at_top_;
    PageMark start = own_start;
    if (after_kept_) {
      start = kept_start_;
      // `move_to_top` takes lines but no notes, so the headings may move only if no note was
      // placed or carried since they began; going back would lose it.
      may_move = kept_may_move_ && kept_start_.notes == own_start.notes && kept_start_.carried == own_start.carried;
    }
    std::vector<PageMark> marks(static_cast<std::size_t>(n));
    int first_on_page = 0;
    int i = 0;
    while (i < n) {
      // Spaces between blocks do not add up: 9 below a heading and 6.2 above a paragraph give 9.
      // At the top of a page the space is dropped.
      double gap = at_top_ ? 0 : (i == 0 ? std::max(last_below_, above) : kLeading * size);
      double bottom = y_ + gap + cap_ * size;
      std::vector<NoteLine> note_lines = note_lines_for(first_notes_on_line(*piece, i));
      // The line must fit together with the notes it is first to mark. The first line on a page is
      // placed whether it fits or not, so the loop always advances.
      if (!at_top_ && bottom + notes_height_with(note_lines) > out_.area_height) {
        int at = keep ? i : break_line(i, n, first_on_page, may_move);
        // The headings go along only when the whole block moves and there are lines of theirs on
        // the page before it.
        bool move_kept = at == 0 && may_move && start.items < own_start.items;
        std::vector<Item> kept_lines;
        // Copied before `take_back_to` erases them from the page.
        if (move_kept) {
          Page& p = page();
          kept_lines.assign(p.items.begin() + static_cast<std::ptrdiff_t>(start.items),
                            p.items.begin() + static_cast<std::ptrdiff_t>(own_start.items));
        }
        // Lines from `at` on are removed with their notes and set again on the next page. If the
        // break is at the overflowing line itself, nothing of it was placed yet and there is
        // nothing to remove.
        if (at < i || move_kept) take_back_to(at == 0 ? start : marks[static_cast<std::size_t>(at)]);
        new_page();
        // The new page has cleared `last_below_`, so the space wanted under the heading is passed
        // on.
        if (!kept_lines.empty()) move_to_top(std::move(kept_lines), own_start.last_below);
        // A block moves whole at most once; a second overflow has to split it.
        may_move = false;
        first_on_page = i = at;
        continue;
      }
      // Taken before the line is added, so going back to mark `i` removes line `i` as well.
      marks[static_cast<std::size_t>(i)] = mark();
      page().items.push_back(Item{.kind = ItemKind::line, .text = piece, .line = i, .x = x, .y = bottom});
      y_ = bottom;
      at_top_ = false;
      // After `y_` has moved to this line's baseline, because the notes are placed against the
      // body's new depth.
      add_notes(std::move(note_lines));
      ++i;
    }
    last_below_ = below;
    // In a run of headings the first one's start is kept, so that all of them move together.
    if (keep && !after_kept_) {
      kept_start_ = start;
      kept_may_move_ = may_move;
    }
    after_kept_ = keep;
  }

  // Puts lines taken from the foot of the last page at the top of this one.
  void move_to_top(std::vector<Item> lines, double below) {
    const Item& first = lines.front();
    // One shift for all the lines keeps their spacing. At size 15 with a cap height of 0.66 the
    // first baseline belongs at 9.9, so lines at 500 and 519.2 land at 9.9 and 29.1. `first` has a
    // text because kept lines are never pictures.
    double shift = cap_ * first.text->block->size() - first.y;
    for (Item& line : lines) {
      line.y += shift;
      page().items.push_back(std::move(line));
    }
    y_ = page().items.back().y;
    at_top_ = false;
    last_below_ = below;
  }

  std::vector<uint32_t> first_notes_on_line(const TextPiece& piece, int line) {
    std::vector<uint32_t> numbers;
    for (const auto& [offset, n] : piece.first_marks)
      if (piece.block->line_of(offset) == line) numbers.push_back(n);
    return numbers;
  }

  // Measured as one list, because the gap above the rule counts once per page and is absent while
  // there are no notes.
  double notes_height_with(const std::vector<NoteLine>& more) {
    std::vector<NoteLine> all = page().notes;
    all.insert(all.end(), more.begin(), more.end());
    return notes_height(all, size_);
  }

  // The qualified name is needed: inside the class the member of the same name hides the free
  // function.
  void add_notes(std::vector<NoteLine> lines) { vorin::add_notes(page(), carried_, y_, out_, std::move(lines)); }
  void place_carried_notes() { vorin::place_carried_notes(page(), carried_, out_); }

  std::shared_ptr<TextPiece> text_block(const std::string& text, std::vector<TextSpan> spans, double size,
                                        TextAlign align, bool italic, bool bold) {
    ParagraphText paragraph;
    paragraph.text = text;
    paragraph.spans = std::move(spans);
    return make_piece(paragraph, out_.font, size, out_.area_width, 0, align, italic, bold);
  }

  std::shared_ptr<TextPiece> make_piece(const ParagraphText& text, const std::string& family, double size,
                                        double width, double indent, TextAlign align, bool italic, bool bold) {
    return vorin::make_piece(out_, text, family, size, width, indent, align, italic, bold);
  }

  void inline_list(const Json& list, const InlineStyle& style, ParagraphText& out) {
    append_inlines(list, style, out, InlineSetting{hyphenator_.get(), mono_});
  }

  // Called again for a line that is set again on the next page, since its earlier note lines were
  // dropped with it.
  std::vector<NoteLine> note_lines_for(const std::vector<uint32_t>& numbers) {
    return vorin::note_lines_for(NoteLayout{out_, member(data_, "notes"), {hyphenator_.get(), mono_}, scene_break_},
                                 numbers);
  }

  double cap_ = 0.66;  // the text face's cap height, in em
  // These are borrowed, so the output book and the data must outlive the layouter.
  LaidOutBook& out_;
  const Json& data_;
  const Book& book_;
  double size_ = 10;
  bool book_paragraphs_ = true;
  int chapter_level_ = 1;
  std::string scene_break_;
  std::string mono_;
  std::unique_ptr<DictionaryHyphenator> hyphenator_;
  // Distance from the text area's top to the last baseline set or the bottom of the last picture.
  double y_ = 0;
  // True until something is placed in the body of the current page; carried notes do not change
  // it.
  bool at_top_ = true;
  double last_below_ = 0;
  bool last_was_para_ = false;
  // Note lines that found no room, waiting for the next page.
  std::vector<NoteLine> carried_;
  // The kept blocks (headings) just flowed: where they start and whether they may move on.
  bool after_kept_ = false;
  PageMark kept_start_;
  bool kept_may_move_ = false;
};

// Millimetres to points, 72 to the 25.4 mm of an inch: 148 gives about 419.5.
double mm(double v) { return v * 72.0 / 25.4; }

}  // namespace

Result<LaidOutBookHandle> pdf_typeset(const Json& data, const FontStore& fonts, const Book& book) {
  auto out = std::make_shared<LaidOutBook>();
  const Json& cfg = member(data, "cfg");
  out->context = std::make_unique<TypesetContext>(fonts);
  out->page_width = mm(number_of(cfg, "width", 148));
  out->page_height = mm(number_of(cfg, "height", 210));
  out->left = mm(number_of(cfg, "x", 16));
  out->top = mm(number_of(cfg, "top", 18));
  out->bottom = mm(number_of(cfg, "bottom", 20));
  // The left margin is used on both sides: a width of 148 with 16 at each edge leaves 116 mm.
  out->area_width = out->page_width - 2 * out->left;
  out->area_height = out->page_height - out->top - out->bottom;
  out->size = number_of(cfg, "size", 10.5);
  // The fallback family follows the chosen one in the list.
  out->font = text_of(cfg, "font") + ",Libertinus Serif";
  out->lang = text_of(cfg, "lang");
  out->running_heads = flag_of(cfg, "running_heads");
  out->page_numbers = flag_of(cfg, "page_numbers");
  out->title = text_of(data, "title");
  out->author = text_of(data, "author");
  out->id = text_of(data, "id");
  if (out->area_width <= 0 || out->area_height <= 0) return AppError::invalid("PDF layout failed: the page has no room");
  // Baseline to baseline is the cap height plus the leading.
  out->cap = std::clamp(out->context->cap_height_em(out->font, 0.66), 0.3, 1.0);
  // The laid-out book keeps pointers into `book.image_files`, so `book` must outlive the handle as
  // long as its pictures are used.
  for (const auto& [asset, picture] : book.image_files) out->pictures[asset_url(picture.name)] = &picture;
  Layouter(*out, data, book).run();
  // Counted before `out` is moved into the handle, after which it is empty.
  uint32_t pages = static_cast<uint32_t>(out->pages.size());
  return LaidOutBookHandle{std::move(out), pages};
}

namespace {

// The member pointer selects body items or note lines. Pages without lines still give an empty
// entry, so an index in the result is a page index.
template <typename Line>
std::vector<std::vector<BodyLine>> laid_lines(const LaidOutBookHandle& handle, std::vector<Line> Page::*lines_of) {
  std::vector<std::vector<BodyLine>> pages;
  // Numbers each piece in the order it first appears. A piece split over two pages keeps its
  // number, which shows that its lines belong together.
  std::map<const TextPiece*, uint32_t> numbers;
  for (const Page& page : handle.book->pages) {
    auto& lines = pages.emplace_back();
    for (const Line& item : page.*lines_of) {
      // Decided at compile time, because note lines have no `kind`; rules and pictures are passed
      // over.
      if constexpr (std::is_same_v<Line, Item>)
        if (item.kind != ItemKind::line) continue;
      // The size is read before the insertion, so the first piece gets 0; for a known piece
      // `emplace` leaves the old number in place.
      auto [found, added] = numbers.emplace(item.text.get(), static_cast<uint32_t>(numbers.size()));
      lines.push_back(BodyLine{found->second, item.line, item.text->block->line_count(), item.x});
    }
  }
  return pages;
}

}  // namespace

std::vector<std::vector<BodyLine>> pdf_body_lines(const LaidOutBookHandle& handle) {
  return laid_lines(handle, &Page::items);
}

// Numbered apart from the body: block 0 here and block 0 in `pdf_body_lines` are different pieces.
std::vector<std::vector<BodyLine>> pdf_note_lines(const LaidOutBookHandle& handle) {
  return laid_lines(handle, &Page::notes);
}

std::vector<std::string> pdf_missing_scripts(const LaidOutBookHandle& handle) {
  return handle.book->context->missing_scripts();
}
}  // namespace vorin
