#include "core/pdf/pdf_layout.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <type_traits>

#include "core/pdf/pdf_book_json.hpp"
#include "platform/typeset/dictionary_hyphenator.hpp"
#include "platform/typeset/pdf_canvas.hpp"
#include "platform/typeset/text_block.hpp"

namespace vorin {

namespace {

using Json = nlohmann::json;

constexpr double kLeading = 0.62;  // between a line's baseline and the next line's cap height, in em
constexpr double kNoteScale = 0.85;
constexpr double kHeadScale = 0.85;

const Json& member(const Json& node, const char* key) {
  static const Json none;
  if (!node.is_object()) return none;
  auto found = node.find(key);
  return found == node.end() ? none : *found;
}
std::string text_of(const Json& node, const char* key) {
  const Json& value = member(node, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}
double number_of(const Json& node, const char* key, double fallback) {
  const Json& value = member(node, key);
  return value.is_number() ? value.get<double>() : fallback;
}
bool flag_of(const Json& node, const char* key) {
  const Json& value = member(node, key);
  return value.is_boolean() && value.get<bool>();
}

// A range of a block's text that links somewhere.
struct LinkSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string uri;   // an address, or
  std::string dest;  // a named destination
};

// An inserted or deleted range, marked by a line we draw ourselves.
struct ChangeSpan {
  std::size_t start = 0;
  std::size_t end = 0;
  bool inserted = false;
};

struct TextPiece {
  std::shared_ptr<TextBlock> block;
  std::vector<LinkSpan> links;
  std::vector<ChangeSpan> changes;
  std::vector<std::pair<std::size_t, uint32_t>> first_marks;  // byte offset of a first note mark, note number
};

enum class ItemKind { line, rule, picture };

struct Item {
  ItemKind kind = ItemKind::line;
  std::shared_ptr<TextPiece> text;
  int line = 0;
  double x = 0;
  double y = 0;  // a line's baseline; a rule's or picture's top (from the text area's top)
  double width = 0;
  double height = 0;
  std::string key;   // picture: its file
  std::string dest;  // a note's first line: its destination name
};

struct NoteLine {
  std::shared_ptr<TextPiece> text;
  int line = 0;
  double x = 0;
  double gap = 0;  // before the line's top
  double cap = 0;
  std::string dest;
};

struct Page {
  std::vector<Item> items;
  std::vector<NoteLine> notes;
  bool title = false;
  bool opening = false;
  bool has_chapter = false;            // a chapter opened on this page
  std::optional<std::string> chapter;  // the last chapter opened on it (none: untitled)
};

double notes_height(const std::vector<NoteLine>& notes, double size) {
  if (notes.empty()) return 0;
  double h = 1.0 * size;  // the gap above the rule
  for (const NoteLine& line : notes) h += line.gap + line.cap;
  return h;
}

// Styles while walking inlines.
struct InlineStyle {
  bool italic = false;
  bool bold = false;
  bool strike = false;
  bool mono = false;
  bool in_link = false;
};

struct ParagraphText {
  std::string text;
  std::vector<TextSpan> spans;
  std::vector<LinkSpan> links;
  std::vector<ChangeSpan> changes;
  std::vector<std::pair<std::size_t, uint32_t>> first_marks;
};

}  // namespace

struct LaidOutBook {
  std::unique_ptr<TypesetContext> context;
  std::vector<Page> pages;
  double page_width = 0;
  double page_height = 0;
  double left = 0;
  double top = 0;
  double bottom = 0;
  double area_width = 0;
  double area_height = 0;
  double size = 0;
  double cap = 0.66;  // cap height of the text face, in em
  std::string font;
  std::string lang;
  bool running_heads = false;
  bool page_numbers = false;
  std::string title;
  std::string author;
  std::string id;
  std::map<std::string, const ImageFile*> pictures;  // by file path
};

namespace {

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
    mono_ = mono + "monospace";
    hyphenator_ = out.lang == "id" ? nullptr : DictionaryHyphenator::open(out.lang);
  }

  void run() {
    if (flag_of(data_, "title_page")) title_page();
    for (const Json& division : member(data_, "divisions")) {
      if (text_of(division, "t") == "part") {
        open_page();
        heading(member(division, "title").is_string() ? Json::array({Json{{"t", "text"}, {"v", text_of(division, "title")}}})
                                                      : Json::array(),
                1);
        for (const Json& chapter : member(division, "chapters")) this->chapter(chapter);
      } else {
        chapter(division);
      }
    }
    while (!carried_.empty()) {
      new_page();
      place_carried_notes();
    }
    if (out_.pages.empty()) out_.pages.emplace_back();
  }

 private:
  Page& page() {
    if (out_.pages.empty()) new_page();
    return out_.pages.back();
  }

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
    double free = std::max(0.0, out_.area_height - total);
    double y = free / 3;
    place_lines(title_block, 0, y, size_ * 2.2);
    if (author_block) place_lines(author_block, 0, y + title_h + size_ * 1.2, size_ * 1.3);
    // What follows opens a page of its own (open_page never writes on the title page).
  }

  void chapter(const Json& chapter) {
    open_page();
    Page& p = page();
    p.has_chapter = true;
    const Json& title = member(chapter, "title");
    p.chapter = title.is_string() ? std::optional<std::string>(title.get<std::string>()) : std::nullopt;
    if (title.is_string()) {
      heading(Json::array({Json{{"t", "text"}, {"v", title.get<std::string>()}}}), chapter_level_);
    } else {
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

  double para_spacing() const { return (book_paragraphs_ ? 0.62 : 1.1) * size_; }

  void paragraph(const Json& inlines, double x, double width, const std::string& marker = {}) {
    ParagraphText text;
    text.text = marker;
    inline_list(inlines, InlineStyle{}, text);
    double indent = (book_paragraphs_ && last_was_para_ && marker.empty()) ? 1.4 * size_ : 0;
    auto piece = make_piece(text, out_.font, size_, width, marker.empty() ? indent : -1.2 * size_, TextAlign::justify,
                            false, false);
    flow(piece, x, size_, para_spacing(), para_spacing(), false);
    last_was_para_ = true;
  }

  // Calls `each(marker, item)` for the items of a list, in order.
  template <typename Each>
  static void list_items(const Json& node, Each each) {
    bool ordered = flag_of(node, "ordered");
    auto number = static_cast<long>(number_of(node, "start", 1));
    for (const Json& item : member(node, "items"))
      each(ordered ? std::to_string(number++) + ". " : std::string("\u2022 "), item);
  }

  void list(const Json& node, double x, double width) {
    list_items(node, [&](const std::string& marker, const Json& item) {
      bool first = true;
      for (const Json& block : item) {
        if (first && text_of(block, "t") == "para") {
          last_was_para_ = false;
          paragraph(member(block, "c"), x + 1.2 * size_, width - 1.2 * size_, marker);
        } else {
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
    if (picture == out_.pictures.end() || picture->second->width == 0) return;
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
      y_ += caption_h;
    }
    last_below_ = 1.4 * size_;
    last_was_para_ = false;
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

  double block_height(const TextBlock& block, double size) const {
    int n = block.line_count();
    return n == 0 ? 0 : cap_ * size + (n - 1) * (cap_ + kLeading) * size;
  }

  // What the current page holds so far, to take back what follows it.
  struct PageMark {
    std::size_t items = 0;
    std::size_t notes = 0;
    std::size_t carried = 0;
    double y = 0;
    double last_below = 0;
  };
  PageMark mark() { return {page().items.size(), page().notes.size(), carried_.size(), y_, last_below_}; }
  void take_back_to(const PageMark& m) {
    Page& p = page();
    p.items.erase(p.items.begin() + static_cast<std::ptrdiff_t>(m.items), p.items.end());
    p.notes.erase(p.notes.begin() + static_cast<std::ptrdiff_t>(m.notes), p.notes.end());
    carried_.erase(carried_.begin() + static_cast<std::ptrdiff_t>(m.carried), carried_.end());
    y_ = m.y;
    last_below_ = m.last_below;
  }

  // Where a block of `n` lines that overflows before line `i` breaks instead: a
  // split leaves at least two lines at the foot of the page and carries at least
  // two over when the block has four lines or more; a shorter block moves whole.
  // Answers 0 (move whole) only when the block may move, and never a line at or
  // before `first_on_page` otherwise, so every break makes progress; `i` when
  // nothing better can be done (a block taller than a page).
  static int break_line(int i, int n, int first_on_page, bool may_move) {
    int whole = first_on_page == 0 && may_move ? 0 : i;
    if (n < 4) return whole;
    int at = n - i < 2 ? n - 2 : i;
    if (at - first_on_page < 2) return first_on_page == 0 ? whole : i;
    return at;
  }

  // Flows a block's lines down the pages. A kept block (a heading) goes whole
  // onto the page that also has room for two lines after it, and moves on with
  // the block after it when that one moves whole. Other blocks split with no
  // lone line at a page's foot or top (break_line).
  void flow(const std::shared_ptr<TextPiece>& piece, double x, double size, double above, double below, bool keep) {
    int n = piece->block->line_count();
    if (keep && !at_top_) {
      double gap = std::max(last_below_, above);
      double need = gap + block_height(*piece->block, size) + below + (2 * cap_ + kLeading) * size_;
      if (y_ + need > body_limit()) new_page();
    }
    // Where the block starts, with the kept blocks right before it.
    PageMark own_start = mark();
    bool may_move = !at_top_;
    PageMark start = own_start;
    if (after_kept_) {
      start = kept_start_;
      may_move = kept_may_move_ && kept_start_.notes == own_start.notes && kept_start_.carried == own_start.carried;
    }
    std::vector<PageMark> marks(static_cast<std::size_t>(n));
    int first_on_page = 0;
    int i = 0;
    while (i < n) {
      double gap = at_top_ ? 0 : (i == 0 ? std::max(last_below_, above) : kLeading * size);
      double bottom = y_ + gap + cap_ * size;
      std::vector<NoteLine> note_lines = note_lines_for(first_notes_on_line(*piece, i));
      if (!at_top_ && bottom + notes_height_with(note_lines) > out_.area_height) {
        int at = keep ? i : break_line(i, n, first_on_page, may_move);
        bool move_kept = at == 0 && may_move && start.items < own_start.items;
        std::vector<Item> kept_lines;
        if (move_kept) {
          Page& p = page();
          kept_lines.assign(p.items.begin() + static_cast<std::ptrdiff_t>(start.items),
                            p.items.begin() + static_cast<std::ptrdiff_t>(own_start.items));
        }
        if (at < i || move_kept) take_back_to(at == 0 ? start : marks[static_cast<std::size_t>(at)]);
        new_page();
        if (!kept_lines.empty()) move_to_top(std::move(kept_lines), own_start.last_below);
        may_move = false;
        first_on_page = i = at;
        continue;
      }
      marks[static_cast<std::size_t>(i)] = mark();
      page().items.push_back(Item{.kind = ItemKind::line, .text = piece, .line = i, .x = x, .y = bottom});
      y_ = bottom;
      at_top_ = false;
      add_notes(std::move(note_lines));
      ++i;
    }
    last_below_ = below;
    if (keep && !after_kept_) {
      kept_start_ = start;
      kept_may_move_ = may_move;
    }
    after_kept_ = keep;
  }

  // Puts lines taken from the foot of the last page at the top of this one.
  void move_to_top(std::vector<Item> lines, double below) {
    const Item& first = lines.front();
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

  // A note being set: its lines so far and its number, which opens its first line.
  struct NoteSetting {
    std::vector<NoteLine>& lines;
    std::size_t start = 0;
    std::string dest;
    ParagraphText lead;
  };

  // The text of a note's next piece: the note's number when nothing is set yet.
  static ParagraphText note_text(NoteSetting& note) {
    ParagraphText text = std::move(note.lead);
    note.lead = {};
    return text;
  }

  void add_note_piece(NoteSetting& note, const ParagraphText& text, double x, double width, double indent) {
    double note_size = size_ * kNoteScale;
    auto piece = make_piece(text, out_.font, note_size, width, indent, TextAlign::justify, false, false);
    for (int i = 0; i < piece->block->line_count(); ++i) {
      bool first = note.lines.size() == note.start;
      NoteLine line{.text = piece, .line = i, .x = x, .gap = (first ? 0.4 : kLeading) * note_size,
                    .cap = cap_ * note_size};
      if (first) line.dest = note.dest;
      note.lines.push_back(line);
    }
  }

  // A block of a note, set as in the body at the notes' size: quotes indented on
  // both sides, list items behind their markers with a hanging indent.
  void note_block(NoteSetting& note, const Json& block, double x, double width) {
    double note_size = size_ * kNoteScale;
    std::string t = text_of(block, "t");
    if (t == "quote") {
      for (const Json& inner : member(block, "c")) note_block(note, inner, x + 1.2 * note_size, width - 2.4 * note_size);
      return;
    }
    if (t == "list") {
      list_items(block, [&](const std::string& marker, const Json& item) {
        bool first = true;
        for (const Json& inner : item) {
          if (first && text_of(inner, "t") == "para") {
            ParagraphText text = note_text(note);
            text.text += marker;
            inline_list(member(inner, "c"), InlineStyle{}, text);
            add_note_piece(note, text, x + 1.2 * note_size, width - 1.2 * note_size, -1.2 * note_size);
          } else {
            if (first) {
              ParagraphText text = note_text(note);
              text.text += marker;
              add_note_piece(note, text, x, width, 0);
            }
            note_block(note, inner, x + 1.2 * note_size, width - 1.2 * note_size);
          }
          first = false;
        }
      });
      return;
    }
    ParagraphText text = note_text(note);
    if (t == "para" || t == "heading") {
      inline_list(member(block, "c"), InlineStyle{}, text);
    } else if (t == "code_block") {
      text.text += text_of(block, "v");
    } else if (t == "image") {
      text.text += text_of(block, "alt");
    } else if (t == "scene_break") {
      text.text += scene_break_;
    }
    add_note_piece(note, text, x, width, 0);
  }

  // The lines of the notes, laid out once each.
  std::vector<NoteLine> note_lines_for(const std::vector<uint32_t>& numbers) {
    std::vector<NoteLine> lines;
    for (uint32_t n : numbers) {
      const Json& blocks = member(member(data_, "notes"), std::to_string(n).c_str());
      NoteSetting note{.lines = lines, .start = lines.size(), .dest = "vorin-fn-" + std::to_string(n), .lead = {}};
      note.lead.text = std::to_string(n);
      note.lead.spans.push_back(TextSpan{.start = 0, .end = note.lead.text.size(), .superscript = true});
      if (!blocks.is_array() || blocks.empty()) {
        add_note_piece(note, note_text(note), 0, out_.area_width, 0);
        continue;
      }
      note.lead.text += " ";
      for (const Json& block : blocks) note_block(note, block, 0, out_.area_width);
    }
    return lines;
  }

  double notes_height_with(const std::vector<NoteLine>& more) {
    std::vector<NoteLine> all = page().notes;
    all.insert(all.end(), more.begin(), more.end());
    return notes_height(all, size_);
  }

  // Puts note lines on the current page as far as they fit above the body's
  // bottom; the rest continue on the next page.
  void add_notes(std::vector<NoteLine> lines) {
    for (NoteLine& line : lines) {
      if (!carried_.empty()) {
        carried_.push_back(std::move(line));
        continue;
      }
      std::vector<NoteLine> trial = page().notes;
      trial.push_back(line);
      if (y_ + notes_height(trial, size_) > out_.area_height && !page().notes.empty()) {
        carried_.push_back(std::move(line));
        continue;
      }
      page().notes.push_back(std::move(line));
    }
  }

  void place_carried_notes() {
    std::vector<NoteLine> lines = std::move(carried_);
    carried_.clear();
    for (NoteLine& line : lines) {
      std::vector<NoteLine> trial = page().notes;
      trial.push_back(line);
      if (notes_height(trial, size_) > out_.area_height && !page().notes.empty()) {
        carried_.push_back(std::move(line));
        continue;
      }
      if (!carried_.empty()) {
        carried_.push_back(std::move(line));
        continue;
      }
      page().notes.push_back(std::move(line));
    }
  }

  std::shared_ptr<TextPiece> text_block(const std::string& text, std::vector<TextSpan> spans, double size,
                                        TextAlign align, bool italic, bool bold) {
    ParagraphText paragraph;
    paragraph.text = text;
    paragraph.spans = std::move(spans);
    return make_piece(paragraph, out_.font, size, out_.area_width, 0, align, italic, bold);
  }

  std::shared_ptr<TextPiece> make_piece(const ParagraphText& text, const std::string& family, double size,
                                        double width, double indent, TextAlign align, bool italic, bool bold) {
    TextBlockStyle style{.family = family, .size = size, .width = width, .indent = indent, .align = align,
                         .lang = out_.lang, .italic = italic, .bold = bold};
    auto piece = std::make_shared<TextPiece>();
    piece->block = std::make_shared<TextBlock>(*out_.context, text.text, text.spans, style);
    piece->links = text.links;
    piece->changes = text.changes;
    piece->first_marks = text.first_marks;
    return piece;
  }

  void inline_list(const Json& list, const InlineStyle& style, ParagraphText& out) {
    for (const Json& node : list) inline_node(node, style, out);
  }

  void append(ParagraphText& out, const std::string& text, const InlineStyle& style) {
    if (text.empty()) return;
    std::size_t start = out.text.size();
    out.text += text;
    out.spans.push_back(TextSpan{.start = start, .end = out.text.size(), .italic = style.italic, .bold = style.bold,
                                 .strike = style.strike,
                                 .family = style.mono ? mono_ : std::string()});
  }

  void inline_node(const Json& node, InlineStyle style, ParagraphText& out) {
    std::string t = text_of(node, "t");
    if (t == "text") {
      std::string v = text_of(node, "v");
      if (hyphenator_ && !style.in_link) v = hyphenator_->hyphenate(v);
      append(out, v, style);
    } else if (t == "emph") {
      style.italic = true;
      inline_list(member(node, "c"), style, out);
    } else if (t == "strong") {
      style.bold = true;
      inline_list(member(node, "c"), style, out);
    } else if (t == "strike") {
      style.strike = true;
      inline_list(member(node, "c"), style, out);
    } else if (t == "ins" || t == "del") {
      std::size_t start = out.text.size();
      inline_list(member(node, "c"), style, out);
      if (out.text.size() > start) out.changes.push_back(ChangeSpan{start, out.text.size(), t == "ins"});
    } else if (t == "comment") {
      inline_list(member(node, "c"), style, out);
    } else if (t == "code") {
      style.mono = true;
      append(out, text_of(node, "v"), style);
    } else if (t == "link") {
      std::size_t start = out.text.size();
      style.in_link = true;
      inline_list(member(node, "c"), style, out);
      std::string url = text_of(node, "url");
      if (!url.empty() && out.text.size() > start) out.links.push_back(LinkSpan{start, out.text.size(), url, {}});
    } else if (t == "br") {
      out.text += "\n";
    } else if (t == "note") {
      auto n = static_cast<uint32_t>(number_of(node, "n", 0));
      std::size_t start = out.text.size();
      out.text += std::to_string(n);
      out.spans.push_back(TextSpan{.start = start, .end = out.text.size(), .superscript = true});
      out.links.push_back(LinkSpan{start, out.text.size(), {}, "vorin-fn-" + std::to_string(n)});
      if (flag_of(node, "first")) out.first_marks.emplace_back(start, n);
    }
  }

  double cap_ = 0.66;  // the text face's cap height, in em
  LaidOutBook& out_;
  const Json& data_;
  const Book& book_;
  double size_ = 10;
  bool book_paragraphs_ = true;
  int chapter_level_ = 1;
  std::string scene_break_;
  std::string mono_;
  std::unique_ptr<DictionaryHyphenator> hyphenator_;
  double y_ = 0;
  bool at_top_ = true;
  double last_below_ = 0;
  bool last_was_para_ = false;
  std::vector<NoteLine> carried_;
  // The kept blocks (headings) just flowed: where they start and whether they may move on.
  bool after_kept_ = false;
  PageMark kept_start_;
  bool kept_may_move_ = false;
};

double mm(double v) { return v * 72.0 / 25.4; }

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

Result<LaidOutBookHandle> pdf_typeset(const Json& data, const FontStore& fonts, const Book& book) {
  auto out = std::make_shared<LaidOutBook>();
  const Json& cfg = member(data, "cfg");
  out->context = std::make_unique<TypesetContext>(fonts);
  out->page_width = mm(number_of(cfg, "width", 148));
  out->page_height = mm(number_of(cfg, "height", 210));
  out->left = mm(number_of(cfg, "x", 16));
  out->top = mm(number_of(cfg, "top", 18));
  out->bottom = mm(number_of(cfg, "bottom", 20));
  out->area_width = out->page_width - 2 * out->left;
  out->area_height = out->page_height - out->top - out->bottom;
  out->size = number_of(cfg, "size", 10.5);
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
  for (const auto& [asset, picture] : book.image_files) out->pictures[asset_url(picture.name)] = &picture;
  Layouter(*out, data, book).run();
  uint32_t pages = static_cast<uint32_t>(out->pages.size());
  return LaidOutBookHandle{std::move(out), pages};
}

namespace {

template <typename Line>
std::vector<std::vector<BodyLine>> laid_lines(const LaidOutBookHandle& handle, std::vector<Line> Page::*lines_of) {
  std::vector<std::vector<BodyLine>> pages;
  std::map<const TextPiece*, uint32_t> numbers;
  for (const Page& page : handle.book->pages) {
    auto& lines = pages.emplace_back();
    for (const Line& item : page.*lines_of) {
      if constexpr (std::is_same_v<Line, Item>)
        if (item.kind != ItemKind::line) continue;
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

std::vector<std::vector<BodyLine>> pdf_note_lines(const LaidOutBookHandle& handle) {
  return laid_lines(handle, &Page::notes);
}

std::vector<std::string> pdf_missing_scripts(const LaidOutBookHandle& handle) {
  return handle.book->context->missing_scripts();
}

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
      double y = oy + book.area_height - notes_height(page.notes, book.size) + 0.6 * book.size;
      canvas.draw_rule(ox, y, book.area_width * 0.3, 0.5);
      y += 0.4 * book.size;
      for (const NoteLine& line : page.notes) {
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
        for (int i = 0; i < std::min(1, piece->block->line_count()); ++i)
          canvas.draw_line(*piece->block, i, ox, book.top * 0.7);
      }
    }
    if (book.page_numbers && !page.title) {
      auto piece = head_piece(book, std::to_string(number), false, false);
      canvas.draw_line(*piece->block, 0, ox, oy + book.area_height + 0.3 * book.bottom + book.cap * book.size * kHeadScale);
    }
    if (page.has_chapter) {
      chapter = page.chapter;
      chapter_seen = true;
    }
  }
  return canvas.finish();
}

}  // namespace vorin
