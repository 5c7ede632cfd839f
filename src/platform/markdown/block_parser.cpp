// The block reader of the Markdown parser: lines are matched against the open
// blocks, new blocks are opened, and closed blocks are finalized; the tree is
// then converted to MdNode with the inline reader run on every paragraph,
// heading and table cell.

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/markdown/html_patterns.hpp"
#include "platform/markdown/inline_parser.hpp"
#include "platform/markdown/link_syntax.hpp"
#include "platform/markdown/markdown_parser.hpp"
#include "platform/regex/regex.hpp"

namespace vorin {

namespace {

constexpr int kTabStop = 4;
// Columns of indent that make a line indented code; a footnote definition needs the same indent to
// go on.
constexpr int kCodeIndent = 4;
// Deeper nesting than this reads as text, so a hostile document cannot
// exhaust the stack of the tree walks.
constexpr int kMaxDepth = 64;

// One line of a block's content. The text is a view of the parsed input, which must therefore
// outlive the block tree. Columns count bytes from 1.
struct ContentLine {
  uint32_t line = 0;
  uint32_t column = 0;  // byte column of text[0]
  uint32_t pad = 0;     // spaces that stand for a partly used tab, before text
  std::string_view text;
};

// A node of the working tree, with the fields of the different block types side by side. Children
// are held by pointer, so the raw Block pointers of the parser stay valid when a children vector
// grows.
struct Block {
  MdNodeType type = MdNodeType::Document;
  Block* parent = nullptr;
  std::vector<std::unique_ptr<Block>> children;
  int depth = 0;
  // Line matching follows the last child for as long as it is open, so a new block must be the
  // last child of its parent to be continued.
  bool open = true;
  // Set by a blank line and read when a list closes, to tell a loose list from a tight one.
  bool last_line_blank = false;
  MdPos start;
  MdPos end;
  std::vector<ContentLine> lines;
  // List and item.
  bool ordered = false;
  char delimiter = 0;
  uint32_t list_start = 1;
  // marker_offset plus padding is the indent that later lines need to stay in the item: "  - a"
  // has offset 2 and padding 2, so its content goes on from four columns.
  int marker_offset = 0;
  int padding = 0;
  bool tight = true;
  // Code and HTML.
  bool fenced = false;
  char fence_char = 0;
  int fence_length = 0;
  int fence_offset = 0;
  std::string info;
  int html_type = 0;
  // Heading.
  uint8_t level = 0;
  bool setext = false;
  // Footnote definition.
  std::string label;
  // Table.
  std::vector<MdAlign> aligns;
  bool header = false;
};

// Decides the nesting for add_child(), which closes blocks until it reaches one that accepts the
// new type. Table cells are not listed because add_row_from() links rows and cells into the tree
// itself.
bool can_contain(MdNodeType parent, MdNodeType child) {
  switch (parent) {
    case MdNodeType::Document:
    case MdNodeType::BlockQuote:
    case MdNodeType::Item:
    case MdNodeType::FootnoteDefinition:
      return child != MdNodeType::Item && child != MdNodeType::TableRow &&
             child != MdNodeType::TableCell;
    case MdNodeType::List:
      return child == MdNodeType::Item;
    case MdNodeType::Table:
      return child == MdNodeType::TableRow;
    default:
      return false;
  }
}

// Types that end the search for new blocks once opened, since their text is not read for further
// blocks.
bool accepts_lines(MdNodeType type) {
  return type == MdNodeType::Paragraph || type == MdNodeType::Heading ||
         type == MdNodeType::CodeBlock;
}

// Folds ASCII letters of `text` only; the prefix must already be in lower case or it can never
// match.
bool ieq_prefix(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_prefix[i]) return false;
  }
  return true;
}

bool contains_ci(std::string_view text, std::string_view lower_needle) {
  // The sum on the left avoids a subtraction that would wrap around when the line is shorter than
  // the needle.
  for (std::size_t i = 0; i + lower_needle.size() <= text.size(); ++i) {
    if (ieq_prefix(text.substr(i), lower_needle)) return true;
  }
  return false;
}

// The names must be in lower case for ieq_prefix(), and the size must equal the number of names: a
// spare entry would be an empty name, a prefix of any text, and "< x" would then open an HTML
// block.
constexpr std::array<std::string_view, 62> kBlockTags{
    "address", "article", "aside", "base", "basefont", "blockquote", "body", "caption", "center",
    "col", "colgroup", "dd", "details", "dialog", "dir", "div", "dl", "dt", "fieldset",
    "figcaption", "figure", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4", "h5",
    "h6", "head", "header", "hr", "html", "iframe", "legend", "li", "link", "main", "menu",
    "menuitem", "nav", "noframes", "ol", "optgroup", "option", "p", "param", "search", "section",
    "source", "summary", "table", "tbody", "td", "tfoot", "th", "thead", "title", "tr", "track"};

// Makes sure a whole tag name was matched: "p" is also a prefix of "<param>" and "<pork>", and the
// byte after the prefix tells them apart.
bool is_tag_end(std::string_view rest) {
  return rest.empty() || rest[0] == ' ' || rest[0] == '\t' || rest[0] == '>' ||
         (rest.size() >= 2 && rest[0] == '/' && rest[1] == '>');
}

// The kind (1 to 7) of HTML block that `text` (from its first non-space) opens, or 0.
int html_block_start(std::string_view text, bool in_paragraph) {
  if (text.empty() || text[0] != '<') return 0;
  const std::string_view rest = text.substr(1);
  for (const std::string_view tag : {"script", "pre", "style", "textarea"}) {
    if (ieq_prefix(rest, tag) && (rest.size() == tag.size() || rest[tag.size()] == ' ' ||
                                  rest[tag.size()] == '\t' || rest[tag.size()] == '>')) {
      return 1;
    }
  }
  if (rest.starts_with("!--")) return 2;
  if (rest.starts_with("?")) return 3;
  if (rest.size() >= 2 && rest[0] == '!' &&
      ((rest[1] >= 'A' && rest[1] <= 'Z') || (rest[1] >= 'a' && rest[1] <= 'z'))) {
    return 4;
  }
  if (rest.starts_with("![CDATA[")) return 5;
  const std::string_view name_part = rest.starts_with("/") ? rest.substr(1) : rest;
  for (const std::string_view tag : kBlockTags) {
    if (ieq_prefix(name_part, tag) && is_tag_end(name_part.substr(tag.size()))) return 6;
  }
  // Kind 7 is a line holding one complete tag of any other name and nothing else. It cannot
  // interrupt a paragraph, where such a tag is inline HTML.
  if (!in_paragraph) {
    const std::size_t n = html_tag_length(rest);
    if (n > 0) {
      std::string_view after = rest.substr(n);
      if (after.find_first_not_of(" \t") == std::string_view::npos) {
        // Ordinary opening tags of these four have returned 1 above. What gets here is a form such
        // as "</pre>" or "<pre/>", which opens no block.
        for (const std::string_view tag : {"script", "pre", "style", "textarea"}) {
          if (ieq_prefix(name_part, tag) && is_tag_end(name_part.substr(tag.size()))) return 0;
        }
        return 7;
      }
    }
  }
  return 0;
}

bool html_block_ends(int type, std::string_view line) {
  switch (type) {
    case 1:
      return contains_ci(line, "</script>") || contains_ci(line, "</pre>") ||
             contains_ci(line, "</style>") || contains_ci(line, "</textarea>");
    case 2:
      return line.find("-->") != std::string_view::npos;
    case 3:
      return line.find("?>") != std::string_view::npos;
    case 4:
      return line.find('>') != std::string_view::npos;
    case 5:
      return line.find("]]>") != std::string_view::npos;
    // Kinds 6 and 7 have no end mark; process_line() ends them at a blank line.
    default:
      return false;
  }
}

// 1 for "=", 2 for "-", 0 for no setext underline.
int setext_level(std::string_view text) {
  if (text.empty() || (text[0] != '=' && text[0] != '-')) return 0;
  const char c = text[0];
  // After the run of one character only white space may follow: "=== " is an underline, while in
  // "= =" the second "=" is found after the space and the result is 0.
  std::size_t i = text.find_first_not_of(c);
  if (i != std::string_view::npos && text.find_first_not_of(" \t", i) != std::string_view::npos) {
    return 0;
  }
  return c == '=' ? 1 : 2;
}

std::string_view trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

struct CellSpan {
  std::size_t start = 0;
  std::size_t end = 0;  // exclusive, after trimming
};

// Cells of a table row written in `text` (from its first non-space).
std::vector<CellSpan> split_row(std::string_view text) {
  // "| a | b |" gives two cells: the leading pipe is skipped, and after the last pipe cell_start
  // equals len, so no third cell is added.
  std::vector<CellSpan> cells;
  std::size_t len = text.size();
  while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\t')) --len;
  std::size_t i = 0;
  if (i < len && text[i] == '|') ++i;
  std::size_t cell_start = i;
  auto push = [&](std::size_t a, std::size_t b) {
    while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
    cells.push_back({a, b});
  };
  bool ended_with_pipe = false;
  while (i < len) {
    // A backslash takes the next byte with it, so an escaped pipe does not split: "a \| b | c" has
    // the cells "a \| b" and "c". The backslash stays in the cell text.
    if (text[i] == '\\' && i + 1 < len) {
      i += 2;
      ended_with_pipe = false;
    } else if (text[i] == '|') {
      push(cell_start, i);
      ++i;
      cell_start = i;
      ended_with_pipe = true;
    } else {
      ++i;
      ended_with_pipe = false;
    }
  }
  // Text after the last pipe is a cell too. The second condition covers a row that is just "|",
  // which gives one empty cell.
  if (cell_start < len || (!ended_with_pipe && cells.empty() && len > 0)) push(cell_start, len);
  return cells;
}

std::optional<std::vector<MdAlign>> delimiter_row(std::string_view text) {
  if (text.find('|') == std::string_view::npos) return std::nullopt;
  std::vector<MdAlign> aligns;
  for (const CellSpan& cell : split_row(text)) {
    std::string_view c = text.substr(cell.start, cell.end - cell.start);
    if (c.empty()) return std::nullopt;
    const bool left = c.front() == ':';
    // The size test keeps a lone ":" from counting as both ends, which would remove two bytes from
    // a cell of one. It counts as the left colon, leaves nothing and is rejected. ":-:" is centred
    // and "--:" is right-aligned.
    const bool right = c.size() > 1 && c.back() == ':';
    if (left) c.remove_prefix(1);
    if (right) c.remove_suffix(1);
    if (c.empty() || c.find_first_not_of('-') != std::string_view::npos) return std::nullopt;
    aligns.push_back(left && right ? MdAlign::Center
                     : left        ? MdAlign::Left
                     : right       ? MdAlign::Right
                                   : MdAlign::None);
  }
  if (aligns.empty()) return std::nullopt;
  return aligns;
}

// current_ is the block where the previous line ended, and offset_ and column_ tell how much of
// the present line the containers have used up. The parser holds a view of the text and a
// reference to the options, so both must outlive it. One object serves one run(), which leaves
// current_ null.
class BlockParser {
 public:
  BlockParser(std::string_view text, const MarkdownOptions& options)
      : text_(text), options_(options) {
    root_.type = MdNodeType::Document;
    root_.start = {1, 1};
    current_ = &root_;
  }

  MdNode run() {
    std::size_t pos = 0;
    uint32_t line_no = 0;
    const bool has_cr = text_.find('\r') != std::string_view::npos;
    while (pos < text_.size()) {
      std::size_t end = has_cr ? text_.find_first_of("\r\n", pos) : text_.find('\n', pos);
      if (end == std::string_view::npos) end = text_.size();
      ++line_no;
      process_line(text_.substr(pos, end - pos), line_no);
      // "\r\n" is one line end; a lone "\r" ends a line as well. Without this step, each "\r\n"
      // would add an empty line and end paragraphs.
      if (end < text_.size() && text_[end] == '\r' && end + 1 < text_.size() &&
          text_[end + 1] == '\n') {
        ++end;
      }
      pos = end + 1;
      last_line_no_ = line_no;
      last_line_len_ = static_cast<uint32_t>(line_.size());
    }
    while (current_ != nullptr) current_ = finalize(current_);
    root_.end = {last_line_no_ == 0 ? 1 : last_line_no_, last_line_len_};
    MdNode document;
    // Runs after the last block is closed, because closing paragraphs collects the link
    // definitions, and a link may come before its definition.
    convert(root_, document);
    return document;
  }

 private:
  // ---- Line state ----
  void find_first_nonspace() {
    // Looks ahead from offset_ without using anything up. A tab reaches to the next multiple of
    // four: from column 1 it counts three columns, so indent_ becomes 3.
    std::size_t i = offset_;
    int col = column_;
    int chars_to_tab = kTabStop - (column_ % kTabStop);
    while (i < line_.size()) {
      if (line_[i] == ' ') {
        ++i;
        ++col;
        if (--chars_to_tab == 0) chars_to_tab = kTabStop;
      } else if (line_[i] == '\t') {
        ++i;
        col += chars_to_tab;
        chars_to_tab = kTabStop;
      } else {
        break;
      }
    }
    first_nonspace_ = i;
    first_nonspace_column_ = col;
    indent_ = first_nonspace_column_ - column_;
    blank_ = first_nonspace_ >= line_.size();
  }

  // Uses up `count` columns or, with `columns` false, `count` bytes, where a tab is one byte.
  void advance_offset(int count, bool columns) {
    while (count > 0 && offset_ < line_.size()) {
      if (line_[offset_] == '\t') {
        const int chars_to_tab = kTabStop - (column_ % kTabStop);
        if (columns) {
          // A tab may be used up in parts. Taking one column of a tab at column 0 moves column_ to
          // 1 and leaves offset_ on the tab; taking three more reaches column 4, and offset_ then
          // passes it.
          partially_consumed_tab_ = chars_to_tab > count;
          const int advance = std::min(count, chars_to_tab);
          column_ += advance;
          offset_ += partially_consumed_tab_ ? 0 : 1;
          count -= advance;
        } else {
          partially_consumed_tab_ = false;
          column_ += chars_to_tab;
          offset_ += 1;
          count -= 1;
        }
      } else {
        partially_consumed_tab_ = false;
        ++offset_;
        ++column_;
        --count;
      }
    }
  }

  // A line goes on a block that needs four columns of indent (or is blank).
  bool continue_indented() {
    if (indent_ >= kCodeIndent) {
      advance_offset(kCodeIndent, true);
    } else if (blank_) {
      // A blank line with less indent still goes on the block. Its white space is used up, so
      // indented code stores it as an empty line.
      advance_to(first_nonspace_);
    } else {
      return false;
    }
    return true;
  }

  void advance_to(std::size_t byte) {
    // A position that was already passed gives a count of 0 rather than a negative one.
    advance_offset(static_cast<int>(byte - std::min(byte, offset_)), false);
  }

  // Gives a zero byte past the end, so comparisons with a marker character fail there without a
  // range test.
  char peek(std::size_t at) const { return at < line_.size() ? line_[at] : '\0'; }

  MdPos here(std::size_t byte) const {
    return {line_no_, static_cast<uint32_t>(byte + 1)};
  }

  // ---- Tree building ----
  Block* add_child(Block* parent, MdNodeType type, std::size_t start_byte) {
    while (!can_contain(parent->type, type)) parent = finalize(parent);
    // The loop above has closed the blocks that cannot hold the new one: a heading after a
    // paragraph closes it and becomes its sibling. The document takes whatever is added outside
    // lists, so the loop ends there at the latest.
    auto block = std::make_unique<Block>();
    block->type = type;
    block->parent = parent;
    block->depth = parent->depth + 1;
    block->start = here(start_byte);
    block->end = block->start;
    Block* raw = block.get();
    parent->children.push_back(std::move(block));
    return raw;
  }

  void add_line(Block* block) {
    ContentLine content;
    content.line = line_no_;
    std::size_t from = offset_;
    // A container used part of this tab. The tab byte is left out and its remaining columns become
    // spaces: with two columns used, column_ is 2 and pad is 2.
    if (partially_consumed_tab_) {
      ++from;
      content.pad = static_cast<uint32_t>(kTabStop - (column_ % kTabStop));
    }
    if (block->type == MdNodeType::Paragraph || block->type == MdNodeType::Heading) {
      while (from < line_.size() && (line_[from] == ' ' || line_[from] == '\t')) ++from;
      content.pad = 0;
    }
    content.column = static_cast<uint32_t>(from + 1);
    content.text = line_.substr(std::min(from, line_.size()));
    block->lines.push_back(content);
    // An empty line is stored but does not move the end of the block.
    if (!line_.empty()) block->end = here(line_.size() - 1);
  }

  // `container` first goes down to the deepest open block that this line continues, then on to the
  // blocks it opens, and finally takes the rest of the text. Blocks that did not match stay open
  // until step 3, because the line may still turn out to be a lazy continuation of their
  // paragraph.
  void process_line(std::string_view line, uint32_t line_no) {
    line_ = line;
    line_no_ = line_no;
    offset_ = 0;
    column_ = 0;
    partially_consumed_tab_ = false;
    blank_ = false;

    // 1. Match the open blocks.
    Block* container = &root_;
    bool all_matched = true;
    while (!container->children.empty() && container->children.back()->open) {
      container = container->children.back().get();
      find_first_nonspace();
      bool matched = true;
      switch (container->type) {
        case MdNodeType::BlockQuote:
          if (indent_ <= 3 && peek(first_nonspace_) == '>') {
            // Takes the indent, the ">" and one optional column after it. In ">\tx" the tab covers
            // columns 1 to 3; one is used here, and the other two remain as indent of the content.
            advance_offset(indent_ + 1, true);
            if (peek(offset_) == ' ' || peek(offset_) == '\t') advance_offset(1, true);
          } else {
            matched = false;
          }
          break;
        case MdNodeType::Item:
          if (indent_ >= container->marker_offset + container->padding) {
            // Reaching the content column keeps the line in the item. A blank line with less
            // indent also stays, unless the item is still empty: an item that starts with nothing
            // ends at the next such line.
            advance_offset(container->marker_offset + container->padding, true);
          } else if (blank_ && !container->children.empty()) {
            advance_to(first_nonspace_);
          } else {
            matched = false;
          }
          break;
        case MdNodeType::FootnoteDefinition:
          matched = continue_indented();
          break;
        case MdNodeType::CodeBlock:
          if (container->fenced) {
            if (indent_ <= 3 && peek(first_nonspace_) == container->fence_char) {
              std::size_t i = first_nonspace_;
              while (peek(i) == container->fence_char) ++i;
              // The closing fence must be at least as long as the opening one and have nothing but
              // white space after it. In a block opened with four backticks, a line of three is
              // content.
              if (static_cast<int>(i - first_nonspace_) >= container->fence_length &&
                  trim(line_.substr(i)).empty()) {
                container->end = here(line_.size() - 1);
                finalize(container);
                current_ = container->parent;
                return;  // the closing fence ends the line
              }
            }
            // Removes at most as many spaces as the opening fence was indented by: with a fence at
            // two spaces, a content line with three keeps one.
            for (int i = container->fence_offset; i > 0 && peek(offset_) == ' '; --i) {
              advance_offset(1, true);
            }
          } else {
            matched = continue_indented();
          }
          break;
        case MdNodeType::HtmlBlock:
          // Kinds 1 to 5 may contain blank lines and end at their own marks.
          matched = !(blank_ && container->html_type >= 6);
          break;
        case MdNodeType::Paragraph:
        case MdNodeType::Table:
          matched = !blank_;
          break;
        case MdNodeType::List:
          break;  // its items decide
        // Headings and thematic breaks do not go on to a further line.
        default:
          matched = false;
          break;
      }
      if (!matched) {
        // The line belongs to the parent of the first block that did not match.
        container = container->parent;
        all_matched = false;
        break;
      }
    }
    Block* last_matched = container;

    // 2. Open new blocks.
    bool maybe_lazy = current_->type == MdNodeType::Paragraph;
    while (container->type != MdNodeType::CodeBlock && container->type != MdNodeType::HtmlBlock) {
      find_first_nonspace();
      const bool indented = indent_ >= kCodeIndent;
      const std::string_view rest = line_.substr(first_nonspace_);
      // Tested for block quotes, footnote definitions and list items, the blocks that can nest
      // without end. Headings and code can still open at the limit, as they have no child blocks.
      const bool too_deep = container->depth >= kMaxDepth;
      int level = 0;
      Block* table = nullptr;
      if (!indented && !too_deep && peek(first_nonspace_) == '>') {
        const std::size_t at = first_nonspace_;
        advance_offset(static_cast<int>(first_nonspace_ + 1 - offset_), false);
        if (peek(offset_) == ' ' || peek(offset_) == '\t') advance_offset(1, true);
        container = add_child(container, MdNodeType::BlockQuote, at);
      } else if (!indented && (level = atx_level(rest)) > 0) {
        const std::size_t at = first_nonspace_;
        advance_to(first_nonspace_ + level);
        container = add_child(container, MdNodeType::Heading, at);
        container->level = static_cast<uint8_t>(level);
      } else if (!indented && open_fence(rest)) {
        const std::size_t at = first_nonspace_;
        const char c = rest[0];
        std::size_t n = rest.find_first_not_of(c);
        if (n == std::string_view::npos) n = rest.size();
        container = add_child(container, MdNodeType::CodeBlock, at);
        container->fenced = true;
        container->fence_char = c;
        container->fence_length = static_cast<int>(n);
        container->fence_offset = indent_;
        container->info = md_unescape(trim(rest.substr(n)));
        container->end = here(line_.size() - 1);
        // The rest of the opening line is the info string. Step 3 recognizes this line by its
        // number and does not store it as code.
        advance_to(line_.size());
      } else if (!indented && (level = html_block_start(
                                   rest, container->type == MdNodeType::Paragraph)) > 0) {
        // Nothing is used up, so step 3 stores the line with its indent and also tests it for the
        // end mark: "<!-- a -->" opens and closes its block on one line.
        container = add_child(container, MdNodeType::HtmlBlock, first_nonspace_);
        container->html_type = level;
      } else if (!indented && container->type == MdNodeType::Paragraph &&
                 (level = setext_level(rest)) > 0 && resolve_reference_definitions(container)) {
        // The paragraph becomes the heading in place and keeps its lines. Being tested before
        // thematic breaks, "---" under text is an underline. If the paragraph held nothing but
        // link definitions, no text is left for a heading and the line goes on to the tests below.
        container->type = MdNodeType::Heading;
        container->setext = true;
        container->level = static_cast<uint8_t>(level);
        container->end = here(line_.size() - 1);
        advance_to(line_.size());
      } else if (!indented && !(container->type == MdNodeType::Paragraph && !all_matched) &&
                 md_is_thematic_break(trim(rest))) {
        container = add_child(container, MdNodeType::ThematicBreak, first_nonspace_);
        container->end = here(line_.size() - 1);
        advance_to(line_.size());
      } else if (!indented && !too_deep && options_.footnotes && footnote_start(rest, level)) {
        const std::size_t at = first_nonspace_;
        container = add_child(container, MdNodeType::FootnoteDefinition, at);
        // `level` holds the length that footnote_start() gave, through the colon: for "[^ab]:" it
        // is 6, and two bytes from position 2 are "ab".
        container->label = std::string(rest.substr(2, level - 4));
        footnote_labels_.insert(normalize_link_label(container->label));
        advance_to(first_nonspace_ + level);
      } else if (!indented && options_.tables && container->type == MdNodeType::Paragraph &&
                 all_matched && (table = open_table(container, rest)) != nullptr) {
        container = table;
        // open_table() has closed or removed the paragraph that last_matched pointed to, so both
        // pointers must move to the table.
        last_matched = table;
        current_ = table;
        advance_to(line_.size());
      } else if ((!indented || container->type == MdNodeType::List) && !too_deep &&
                 open_list_item(container, rest)) {
        container = item_;
      } else if (indented && !maybe_lazy && !blank_ && container->type != MdNodeType::Table) {
        // maybe_lazy is still true when the previous line ended in a paragraph and this one has
        // opened nothing. Indented code cannot interrupt a paragraph, so such a line is left to
        // continue it.
        advance_offset(kCodeIndent, true);
        container = add_child(container, MdNodeType::CodeBlock, offset_);
      } else {
        break;
      }
      if (accepts_lines(container->type)) break;
      // A container opened on this line starts fresh content, so indented code may follow inside
      // it.
      maybe_lazy = false;
    }

    // 3. Add the rest of the line.
    find_first_nonspace();
    if (blank_ && !container->children.empty()) container->children.back()->last_line_blank = true;
    // Blank lines that do not separate blocks are left out: those inside fenced code, and the line
    // of an item that has a marker and nothing else. They must not make a list loose.
    const bool last_blank =
        blank_ && container->type != MdNodeType::BlockQuote &&
        container->type != MdNodeType::Heading && container->type != MdNodeType::ThematicBreak &&
        container->type != MdNodeType::Table &&
        !(container->type == MdNodeType::CodeBlock && container->fenced) &&
        !(container->type == MdNodeType::Item && container->children.empty() &&
          container->start.line == line_no_);
    container->last_line_blank = last_blank;
    // Only the deepest block keeps the mark; ends_with_blank_line() finds it by going down again.
    for (Block* b = container; b->parent != nullptr; b = b->parent) b->parent->last_line_blank = false;

    // In "> a" followed by "b", the quote does not match and nothing new opens, yet "b" joins the
    // paragraph. Returning here keeps the quote and the paragraph open for the next line.
    if (current_ != last_matched && container == last_matched && !blank_ &&
        current_->type == MdNodeType::Paragraph) {
      add_line(current_);  // lazy continuation
      return;
    }
    while (current_ != last_matched && current_ != nullptr) current_ = finalize(current_);
    if (container->type == MdNodeType::CodeBlock) {
      if (!(container->fenced && container->start.line == line_no_)) add_line(container);
    } else if (container->type == MdNodeType::HtmlBlock) {
      add_line(container);
      // The end mark may stand on the opening line too. It is searched for after the line is
      // stored, so that line belongs to the block.
      if (html_block_ends(container->html_type, line_.substr(first_nonspace_))) {
        container = finalize(container);
      }
    } else if (blank_) {
      // nothing
    } else if (container->type == MdNodeType::Heading && !container->setext) {
      add_line(container);
    } else if (container->type == MdNodeType::Paragraph) {
      add_line(container);
    } else if (container->type == MdNodeType::Table) {
      // A table goes on until a blank line or a new block, so a line without pipes is still a row,
      // with its text in the first cell.
      add_row(container, false);
    } else if (container->type != MdNodeType::ThematicBreak &&
               container->type != MdNodeType::Heading) {
      advance_to(first_nonspace_);
      // If the container is a list with no item for this line, add_child() closes the list and the
      // paragraph goes after it.
      container = add_child(container, MdNodeType::Paragraph, first_nonspace_);
      add_line(container);
    }
    current_ = container;
  }

  static int atx_level(std::string_view rest) {
    int n = 0;
    while (n < static_cast<int>(rest.size()) && rest[n] == '#') ++n;
    // Seven or more "#" are text, and so is "#a" by the next test; "#" alone is an empty heading.
    if (n < 1 || n > 6) return 0;
    if (n < static_cast<int>(rest.size()) && rest[n] != ' ' && rest[n] != '\t') return 0;
    return n;
  }

  static bool open_fence(std::string_view rest) {
    if (rest.size() < 3 || (rest[0] != '`' && rest[0] != '~')) return false;
    const char c = rest[0];
    std::size_t n = rest.find_first_not_of(c);
    if (n == std::string_view::npos) n = rest.size();
    if (n < 3) return false;
    // The info string of a backtick fence cannot contain backticks, so "```a```" on one line is
    // left to be read as a code span. Tildes have no such limit.
    return !(c == '`' && rest.substr(n).find('`') != std::string_view::npos);
  }

  // "[^label]:" at the start of `rest`; `length` receives the bytes through ":".
  static bool footnote_start(std::string_view rest, int& length) {
    if (!rest.starts_with("[^")) return false;
    const std::size_t n = scan_link_label(rest, 0);
    // The length includes both brackets, so 4 is the shortest label, as in "[^a]".
    if (n < 4 || n >= rest.size() || rest[n] != ':') return false;
    if (trim(rest.substr(2, n - 3)).empty()) return false;
    length = static_cast<int>(n + 1);
    return true;
  }

  // Checks everything before it moves the offset or changes the tree, so a false result leaves the
  // line to the other tests. On success the new item is in item_.
  bool open_list_item(Block* container, std::string_view rest) {
    std::size_t n = 0;
    bool ordered = false;
    char delimiter = 0;
    uint32_t start = 1;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+' || rest[0] == '*')) {
      delimiter = rest[0];
      n = 1;
    } else {
      while (n < rest.size() && n < 9 && rest[n] >= '0' && rest[n] <= '9') ++n;
      // At most nine digits are read. A tenth digit stands where "." or ")" must be, so the line
      // is refused; nine digits also fit in uint32_t.
      if (n == 0 || n >= rest.size() || (rest[n] != '.' && rest[n] != ')')) return false;
      ordered = true;
      start = static_cast<uint32_t>(std::stoul(std::string(rest.substr(0, n))));
      delimiter = rest[n];
      ++n;
    }
    if (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') return false;
    const bool empty_after = trim(rest.substr(n)).empty();
    // An empty item, or a number other than 1, cannot interrupt a paragraph. A wrapped line that
    // begins with "1986." therefore stays text.
    if (container->type == MdNodeType::Paragraph && (empty_after || (ordered && start != 1))) {
      return false;
    }
    const std::size_t marker_at = first_nonspace_;
    const int marker_offset = indent_;
    advance_to(first_nonspace_ + n);
    // Spaces after the marker: 1 to 4 belong to it; 5 or more mean indented code.
    const std::size_t save_offset = offset_;
    const int save_column = column_;
    const bool save_tab = partially_consumed_tab_;
    int spaces = 0;
    while (spaces <= 5 && (peek(offset_) == ' ' || peek(offset_) == '\t')) {
      advance_offset(1, true);
      ++spaces;
    }
    spaces = column_ - save_column;
    int padding;
    // "-   a" has three columns, so the padding is 4. With five, the position goes back and one
    // column is taken: the padding is 2, and the other four columns make the text indented code.
    // An item with nothing after its marker gets the same padding of 2.
    if (spaces >= 5 || spaces < 1 || offset_ >= line_.size()) {
      offset_ = save_offset;
      column_ = save_column;
      partially_consumed_tab_ = save_tab;
      padding = static_cast<int>(n) + 1;
      if (peek(offset_) == ' ' || peek(offset_) == '\t') advance_offset(1, true);
    } else {
      padding = static_cast<int>(n) + spaces;
    }
    Block* list = container;
    // The same kind and marker go on the list. A change from "-" to "*" starts a new one, and
    // add_child() closes the old list because a list holds only items. The start number comes from
    // the first item.
    if (!(container->type == MdNodeType::List && container->ordered == ordered &&
          container->delimiter == delimiter)) {
      list = add_child(container, MdNodeType::List, marker_at);
      list->ordered = ordered;
      list->delimiter = delimiter;
      list->list_start = start;
    }
    item_ = add_child(list, MdNodeType::Item, marker_at);
    item_->marker_offset = marker_offset;
    item_->padding = padding;
    return true;
  }

  // Turns the last line of `paragraph` into the header of a new table when
  // `rest` is a matching delimiter row; returns the table.
  Block* open_table(Block* paragraph, std::string_view rest) {
    if (paragraph->lines.empty()) return nullptr;
    const auto aligns = delimiter_row(rest);
    if (!aligns) return nullptr;
    const ContentLine header = paragraph->lines.back();
    // The header must have as many cells as the delimiter row, otherwise both lines stay text.
    if (split_row(header.text).size() != aligns->size()) return nullptr;
    // Taken now, because the paragraph may be removed from the tree below.
    Block* parent = paragraph->parent;
    if (paragraph->lines.size() > 1) {
      // The lines above the header stay behind as a paragraph of their own, which now ends one
      // line earlier.
      paragraph->lines.pop_back();
      const ContentLine& last = paragraph->lines.back();
      paragraph->end = {last.line, static_cast<uint32_t>(last.column + last.text.size() - 1)};
      finalize(paragraph);
    } else {
      parent->children.pop_back();
    }
    // The paragraph is closed or gone, so current_ must not point to it any longer.
    current_ = parent;
    Block* table = add_child(parent, MdNodeType::Table, 0);
    table->start = {header.line, header.column};
    table->aligns = *aligns;
    add_row_from(table, header, true);
    table->end = here(line_.size() - 1);
    return table;
  }

  void add_row(Block* table, bool header) {
    ContentLine content;
    content.line = line_no_;
    content.column = static_cast<uint32_t>(first_nonspace_ + 1);
    content.text = line_.substr(first_nonspace_);
    add_row_from(table, content, header);
  }

  void add_row_from(Block* table, const ContentLine& row_line, bool header) {
    auto row = std::make_unique<Block>();
    row->type = MdNodeType::TableRow;
    row->parent = table;
    // Rows and cells are created closed, so the matching of later lines stops at the table.
    row->open = false;
    row->header = header;
    const std::string_view text = row_line.text;
    const std::size_t last = text.find_last_not_of(" \t");
    row->start = {row_line.line, row_line.column};
    row->end = {row_line.line,
                static_cast<uint32_t>(row_line.column + (last == std::string_view::npos ? 0 : last))};
    const auto spans = split_row(text);
    // Each row gets as many cells as the table has columns: further cells are dropped and missing
    // ones are added empty.
    for (std::size_t i = 0; i < table->aligns.size(); ++i) {
      auto cell = std::make_unique<Block>();
      cell->type = MdNodeType::TableCell;
      cell->parent = row.get();
      cell->open = false;
      if (i < spans.size()) {
        const CellSpan span = spans[i];
        const auto col = static_cast<uint32_t>(row_line.column + span.start);
        cell->start = {row_line.line, col};
        // The end is inclusive, so an empty cell ends one column before it starts.
        cell->end = {row_line.line, static_cast<uint32_t>(col + (span.end - span.start)) - 1};
        ContentLine content{row_line.line, col, 0, text.substr(span.start, span.end - span.start)};
        cell->lines.push_back(content);
      } else {
        const uint32_t col = row->end.column + 1;
        cell->start = {row_line.line, col};
        cell->end = {row_line.line, col - 1};
      }
      row->children.push_back(std::move(cell));
    }
    table->end = row->end;
    table->children.push_back(std::move(row));
  }

  // Takes the link reference definitions off the start of a paragraph.
  // Returns false when nothing of the paragraph is left.
  bool resolve_reference_definitions(Block* paragraph) {
    if (paragraph->lines.empty() || paragraph->lines[0].text.empty() ||
        paragraph->lines[0].text[0] != '[') {
      return !paragraph->lines.empty();
    }
    // The lines are joined because one definition may be spread over several, for example with its
    // title on the next line.
    std::string content;
    for (std::size_t i = 0; i < paragraph->lines.size(); ++i) {
      if (i > 0) content.push_back('\n');
      content.append(paragraph->lines[i].text);
    }
    std::size_t pos = 0;
    while (pos < content.size() && content[pos] == '[') {
      const std::size_t next = reference_definition(content, pos);
      if (next == 0) break;
      pos = next;
    }
    if (pos == 0) return true;
    // Each definition ends just after a line feed, so the line feeds passed give the number of
    // lines used: "[a]: /x" and "text" give position 8 and one line. The last line has no line
    // feed, hence the separate case for the end of the text.
    const auto consumed_lines = static_cast<std::size_t>(
        std::count(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    const bool ends_at_text_end = pos >= content.size();
    const std::size_t drop = ends_at_text_end ? paragraph->lines.size() : consumed_lines;
    paragraph->lines.erase(paragraph->lines.begin(),
                           paragraph->lines.begin() + static_cast<std::ptrdiff_t>(drop));
    if (paragraph->lines.empty()) return false;
    paragraph->start = {paragraph->lines[0].line, paragraph->lines[0].column};
    return true;
  }

  // One definition at `pos`; returns the position after its line, or 0.
  std::size_t reference_definition(std::string_view s, std::size_t pos) {
    const std::size_t label_len = scan_link_label(s, pos);
    if (label_len == 0 || pos + label_len >= s.size() || s[pos + label_len] != ':') return 0;
    std::size_t p = pos + label_len + 1;
    if (!skip_spaces_one_line_end(s, p)) return 0;
    std::string url;
    if (!scan_link_destination(s, p, url, false)) return 0;
    // Gives the start of the next line, or 0 if something other than spaces and tabs follows. By
    // then a label has been read, so 0 cannot be a real position.
    auto line_end_after = [&](std::size_t q) -> std::size_t {
      while (q < s.size() && md_is_space_or_tab(s[q])) ++q;
      if (q >= s.size()) return s.size();
      if (s[q] == '\n') return q + 1;
      return 0;
    };
    std::string title;
    std::size_t end = 0;
    std::size_t q = p;
    if (skip_spaces_one_line_end(s, q) && q != p && scan_link_title(s, q, title)) {
      end = line_end_after(q);
    }
    // No usable title was found, so the definition may still end after the destination. If a title
    // on the next line has more text behind it, that line stays in the paragraph; on the same
    // line, it makes the whole definition invalid.
    if (end == 0) {
      title.clear();
      end = line_end_after(p);
    }
    if (end == 0) return 0;
    const std::string key = normalize_link_label(s.substr(pos + 1, label_len - 2));
    // try_emplace() keeps the first definition of a label; later ones are taken off the paragraph
    // but have no effect.
    if (!key.empty()) references_.try_emplace(key, MdLinkReference{std::move(url), std::move(title)});
    return end;
  }

  // The mark sits on the deepest block, so this follows the last children of lists and items down
  // to it.
  bool ends_with_blank_line(const Block* block) const {
    while (block != nullptr) {
      if (block->last_line_blank) return true;
      if ((block->type == MdNodeType::List || block->type == MdNodeType::Item) &&
          !block->children.empty()) {
        block = block->children.back().get();
      } else {
        break;
      }
    }
    return false;
  }

  // Closes a block; returns its parent.
  Block* finalize(Block* block) {
    Block* parent = block->parent;
    // A block closed earlier just gives its parent, which lets a walk up the tree pass it.
    if (!block->open) return parent;
    // Children close before their parent.
    while (!block->children.empty() && block->children.back()->open) {
      finalize(block->children.back().get());
      if (block->children.empty()) break;
    }
    block->open = false;
    switch (block->type) {
      case MdNodeType::Paragraph:
        if (!resolve_reference_definitions(block) && parent != nullptr) {
          // Only definitions: the paragraph goes.
          auto& siblings = parent->children;
          // Erasing the entry destroys `block`, so the function returns at once and uses the
          // parent it read at the start.
          siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                      [&](const auto& b) { return b.get() == block; }));
          return parent;
        }
        break;
      case MdNodeType::CodeBlock:
        if (!block->fenced) {
          // Blank lines after indented code are not part of it, and the end moves back with them.
          // In fenced code they are content and stay.
          while (!block->lines.empty() && trim(block->lines.back().text).empty()) {
            block->lines.pop_back();
          }
          if (!block->lines.empty()) {
            const ContentLine& last = block->lines.back();
            block->end = {last.line, static_cast<uint32_t>(last.column + last.text.size() - 1)};
          }
        }
        break;
      case MdNodeType::List: {
        // A blank line between two items, or between two blocks of one item, makes the list loose.
        // One after the last block of the last item does not count, which is why the tests ask for
        // a follower.
        for (std::size_t i = 0; i < block->children.size() && block->tight; ++i) {
          const Block* item = block->children[i].get();
          const bool has_next = i + 1 < block->children.size();
          if (item->last_line_blank && has_next) block->tight = false;
          for (std::size_t j = 0; j < item->children.size(); ++j) {
            const bool sub_next = j + 1 < item->children.size();
            if (ends_with_blank_line(item->children[j].get()) && (has_next || sub_next)) {
              block->tight = false;
            }
          }
        }
        break;
      }
      default:
        break;
    }
    // A container ends at least where its last child ends.
    if (!block->children.empty()) {
      const MdPos child_end = block->children.back()->end;
      if (child_end.line > block->end.line ||
          (child_end.line == block->end.line && child_end.column > block->end.column)) {
        block->end = child_end;
      }
    }
    return parent;
  }

  // ---- Conversion ----
  void run_inlines(const Block& block, MdNode& node) {
    if (!options_.inlines || block.lines.empty()) return;
    std::string content;
    std::vector<MdSourcePiece> pieces;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      if (i > 0) content.push_back('\n');
      pieces.push_back({content.size(), block.lines[i].line, block.lines[i].column});
      content.append(block.lines[i].text);
    }
    if (block.type == MdNodeType::Heading && !block.setext) {
      // Trailing white space and a closing run of "#" (after a space or alone).
      std::string_view view = trim(content);
      // For a blank heading trim() returns a view without data, so the distance may be taken only
      // when the view is not empty.
      const std::size_t lead = view.empty() ? 0 : static_cast<std::size_t>(view.data() - content.data());
      const std::size_t hashes = view.find_last_not_of('#');
      // `hashes` is the last byte that is not "#". If there is none, the heading is empty. "a ##"
      // has a space there and is cut to "a"; "a#" has a letter there and stays whole.
      if (hashes == std::string_view::npos) {
        view = {};
      } else if (hashes + 1 < view.size() && (view[hashes] == ' ' || view[hashes] == '\t')) {
        view = trim(view.substr(0, hashes + 1));
      }
      content = std::string(view);
      for (auto& piece : pieces) piece.column += static_cast<uint32_t>(lead);
    }
    MdInlineContext context{&options_, &references_, &footnote_labels_};
    parse_inlines(content, pieces, context, node.children);
  }

  void convert(const Block& block, MdNode& node) {
    node.type = block.type;
    node.start = block.start;
    node.end = block.end;
    node.level = block.level;
    node.setext = block.setext;
    node.fenced = block.fenced;
    node.ordered = block.ordered;
    node.tight = block.tight;
    node.list_start = block.list_start;
    node.delimiter = block.delimiter;
    node.label = block.label;
    node.header = block.header;
    switch (block.type) {
      case MdNodeType::CodeBlock:
      case MdNodeType::HtmlBlock:
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
          // Gives back the columns of a partly used tab as spaces.
          node.literal.append(block.lines[i].pad, ' ');
          node.literal.append(block.lines[i].text);
          // Code ends with a line feed after its last line too; HTML has them only between lines.
          if (block.type == MdNodeType::CodeBlock || i + 1 < block.lines.size()) {
            node.literal.push_back('\n');
          }
        }
        node.info = block.info;
        break;
      case MdNodeType::Paragraph:
      case MdNodeType::Heading:
      case MdNodeType::TableCell:
        run_inlines(block, node);
        break;
      case MdNodeType::Table:
        node.alignments = block.aligns;
        break;
      default:
        break;
    }
    // The alignment is kept in the table, so each cell gets it here by its column. The early
    // return keeps the cells from being added a second time below.
    if (block.type == MdNodeType::TableRow && block.parent != nullptr) {
      for (std::size_t i = 0; i < block.children.size(); ++i) {
        auto child = std::make_unique<MdNode>();
        convert(*block.children[i], *child);
        child->align = i < block.parent->aligns.size() ? block.parent->aligns[i] : MdAlign::None;
        node.children.push_back(std::move(child));
      }
      return;
    }
    for (const auto& child_block : block.children) {
      auto child = std::make_unique<MdNode>();
      convert(*child_block, *child);
      node.children.push_back(std::move(child));
    }
  }

  std::string_view text_;
  const MarkdownOptions& options_;
  Block root_;
  Block* current_ = nullptr;
  // The item made by the last successful open_list_item().
  Block* item_ = nullptr;
  std::unordered_map<std::string, MdLinkReference> references_;
  std::unordered_set<std::string> footnote_labels_;

  std::string_view line_;
  uint32_t line_no_ = 0;
  uint32_t last_line_no_ = 0;
  uint32_t last_line_len_ = 0;
  std::size_t offset_ = 0;
  int column_ = 0;
  bool partially_consumed_tab_ = false;
  // This and the three fields below describe the line as find_first_nonspace() last saw it. They
  // are out of date once offset_ moves, so it has to be called again before they are used.
  std::size_t first_nonspace_ = 0;
  int first_nonspace_column_ = 0;
  int indent_ = 0;
  bool blank_ = false;
};

}  // namespace

MdNode parse_markdown(std::string_view text, const MarkdownOptions& options) {
  const std::optional<std::string> sanitized = utf8_for_matching(text);
  // The copy must live through the call, because the parser keeps views of it. When a copy is
  // used, the positions in the tree count its bytes, not those of the caller's text.
  return parse_markdown_valid(sanitized ? std::string_view(*sanitized) : text, options);
}

MdNode parse_markdown_valid(std::string_view text, const MarkdownOptions& options) {
  BlockParser parser(text, options);
  return parser.run();
}

}  // namespace vorin
