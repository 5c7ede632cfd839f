/*
 * Turns the text of one Markdown block into a tree of inline nodes. A single left-to-right scan
 * appends nodes to a flat list under a root, and notes emphasis runs and open brackets on two
 * stacks. A "]" that completes a link resolves the runs inside it, and the end of the text
 * resolves the rest, by moving siblings into containers. The working tree is then copied into the
 * caller's nodes, with content offsets mapped to source positions. Working nodes, runs and
 * brackets live in deques owned by the parser, so the raw pointers between them hold until it is
 * destroyed.
 */
#include "platform/markdown/inline_parser.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <deque>

#include "platform/markdown/backtick_runs.hpp"
#include "platform/markdown/html_patterns.hpp"
#include "platform/markdown/link_syntax.hpp"
#include "platform/markdown/web_link.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

// Emphasis and links nested deeper than this stay text.
constexpr int kMaxNesting = 48;

// Working node, linked to parent, siblings and children so that ranges can be moved without
// copying. For a container the offsets include its markers: the emphasis made from "*a*" covers 0
// to 3.
struct INode {
  MdNodeType type = MdNodeType::Text;
  std::string literal;
  std::string url;
  std::string title;
  std::string label;
  bool autolink = false;
  // Set only for addresses written without angle brackets; the conversion turns these back into
  // text when they sit inside another link or an image.
  bool bare_link = false;
  std::size_t start = 0;  // content offsets, end exclusive
  std::size_t end = 0;
  // Height of the subtree, not distance from the root: text is 0, a link around text is 1,
  // emphasis around that link is 2.
  int depth = 0;
  INode* parent = nullptr;
  INode* prev = nullptr;
  INode* next = nullptr;
  INode* first = nullptr;
  INode* last = nullptr;
};

// A run of "*", "_" or "~" that may open or close emphasis, kept in a doubly linked list whose top
// is the latest run. `node` is the text node that holds the characters not yet matched.
struct Delim {
  INode* node = nullptr;
  char c = 0;
  // Characters still unmatched. `original` keeps the first length, which the multiple-of-three
  // test needs after part of the run is used up.
  int count = 0;
  int original = 0;
  bool can_open = false;
  bool can_close = false;
  Delim* prev = nullptr;
  Delim* next = nullptr;
};

// An open "[" or "![" waiting for its "]". `active` is cleared once a link has closed after this
// "[", because links may not nest.
struct Bracket {
  INode* node = nullptr;
  bool image = false;
  bool active = true;
  // Top of the run stack when the bracket opened; the runs above it lie inside the brackets and
  // are resolved when the link closes.
  Delim* delims_before = nullptr;
  std::size_t content_start = 0;
  Bracket* prev = nullptr;
};

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_ascii_alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_unicode_whitespace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
         u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

// Symbols such as currency and math signs count as punctuation too, so they affect whether a
// neighbouring delimiter run can open or close.
bool is_unicode_punct(char32_t c) {
  if (c < 0x80) return md_is_ascii_punct(static_cast<char>(c));
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_CONNECTOR_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
      return true;
    default:
      return false;
  }
}

// Holds the state for one text and serves a single `run`, since the scan position is not reset.
// Content, pieces and context are kept by view or reference and must outlive the parser.
class InlineParser {
 public:
  InlineParser(std::string_view content, const std::vector<MdSourcePiece>& pieces,
               const MdInlineContext& context)
      : s_(content), pieces_(pieces), context_(context) {
    // Without an "@" there is no e-mail address to find, which spares `autolink_trigger` from
    // stopping at the start of nearly every word.
    has_at_ = s_.find('@') != std::string_view::npos;
  }

  // The order matters: runs outside links can be paired only after the scan has seen the last one,
  // and trailing blanks must be cut before the nodes are copied out.
  void run(std::vector<std::unique_ptr<MdNode>>& out) {
    while (pos_ < s_.size()) step();
    process_emphasis(nullptr);
    trim_trailing_space();
    convert_children(&root_, out, false);
  }

 private:
  // ---- Nodes ----
  INode* make(MdNodeType type, std::size_t start, std::size_t end) {
    INode& node = arena_.emplace_back();
    node.type = type;
    node.start = start;
    node.end = end;
    return &node;
  }

  // `node` must not be in a list already: its old links are overwritten and its former neighbours
  // would still point to it.
  void append(INode* parent, INode* node) {
    node->parent = parent;
    node->prev = parent->last;
    node->next = nullptr;
    if (parent->last != nullptr) {
      parent->last->next = node;
    } else {
      parent->first = node;
    }
    parent->last = node;
  }

  // Detaches the node with its children still attached. It stays in the arena, so pointers to it
  // remain valid.
  void unlink(INode* node) {
    INode* parent = node->parent;
    if (node->prev != nullptr) {
      node->prev->next = node->next;
    } else if (parent != nullptr) {
      parent->first = node->next;
    }
    if (node->next != nullptr) {
      node->next->prev = node->prev;
    } else if (parent != nullptr) {
      parent->last = node->prev;
    }
    node->parent = node->prev = node->next = nullptr;
  }

  // Moves the siblings after `from` (up to, not including, `until`) into `container`,
  // which takes the place right after `from`.
  void wrap_after(INode* from, INode* until, INode* container) {
    INode* node = from->next;
    int depth = 0;
    while (node != nullptr && node != until) {
      // Read before `unlink`, which clears the node's own links.
      INode* next = node->next;
      unlink(node);
      depth = std::max(depth, node->depth);
      append(container, node);
      node = next;
    }
    container->depth = depth + 1;
    // By now `from->next` is `until` or null, so the container is spliced in between the two.
    INode* parent = from->parent;
    container->parent = parent;
    container->prev = from;
    container->next = from->next;
    if (from->next != nullptr) {
      from->next->prev = container;
    } else {
      parent->last = container;
    }
    from->next = container;
  }

  // Greatest depth among the siblings strictly between the two nodes; a null `until` means up to
  // the last sibling. Callers check it before wrapping: 47 still passes and gives a container of
  // depth 48, while 48 is refused. This also bounds the recursion in `convert_children`.
  int nesting_between(INode* from, INode* until) const {
    int depth = 0;
    for (INode* node = from->next; node != nullptr && node != until; node = node->next) {
      depth = std::max(depth, node->depth);
    }
    return depth;
  }

  // The offsets describe the source and the literal what is shown, so their lengths may differ: an
  // escaped "*" covers two bytes but holds one.
  INode* add_text(std::size_t start, std::size_t end, std::string literal) {
    INode* node = make(MdNodeType::Text, start, end);
    node->literal = std::move(literal);
    append(&root_, node);
    return node;
  }

  INode* add_source_text(std::size_t start, std::size_t end) {
    return add_text(start, end, std::string(s_.substr(start, end - start)));
  }

  // ---- Reading ----
  static bool is_special(char c) {
    // Has to list each character that `step` has a case for; one left out would be swallowed by a
    // plain text run.
    switch (c) {
      case '\n': case '\\': case '`': case '*': case '_': case '~':
      case '[': case ']': case '!': case '<': case '&':
        return true;
      default:
        return false;
    }
  }

  // Where a bare link may start: "www." after white space, "*", "_", "~" or
  // "(", "http(s)://" after anything but a letter, an e-mail address after
  // anything but a letter, a digit or "_" (always at the start of the text).
  bool may_start_link(std::size_t at, WebLinkKind kind) const {
    if (at == 0) return true;
    const char before = s_[at - 1];
    switch (kind) {
      case WebLinkKind::Www:
        return std::string_view(" \t\n\r\f\v*_~(").find(before) != std::string_view::npos;
      case WebLinkKind::Http:
        return !is_ascii_alpha(before);
      case WebLinkKind::Email:
      case WebLinkKind::Mailto:
        return !is_ascii_alnum(before) && before != '_';
    }
    return false;
  }

  // A position where `may_start_link` may hold for some kind.
  bool autolink_trigger(std::size_t at) const {
    if (!context_.options->autolinks) return false;
    const char c = s_[at];
    if ((c == 'w' || c == 'h') && (at == 0 || !is_ascii_alpha(s_[at - 1]))) return true;
    if (at > 0 && (is_ascii_alnum(s_[at - 1]) || s_[at - 1] == '_')) return false;
    if (c == 'm' || c == 'x') return true;
    return has_at_ && (is_ascii_alnum(c) || c == '+' || c == '-' || c == '.' || c == '_');
  }

  // On failure nothing has changed and `step` goes on to read plain text. On success the link goes
  // in complete, with the address as its one text child.
  bool try_autolink() {
    if (!autolink_trigger(pos_)) return false;
    const auto link = web_link_at(s_.substr(pos_));
    if (!link || !may_start_link(pos_, link->kind)) return false;
    // A web address is never taken while a "[" or "![" is open: it would run
    // on over the "](" of the link or picture around it.
    if (top_bracket_ != nullptr && (link->kind == WebLinkKind::Www || link->kind == WebLinkKind::Http))
      return false;
    const std::string text(s_.substr(pos_, link->length));
    INode* node = make(MdNodeType::Link, pos_, pos_ + link->length);
    node->autolink = true;
    node->bare_link = true;
    node->url = link->kind == WebLinkKind::Www     ? "http://" + text
                : link->kind == WebLinkKind::Email ? "mailto:" + text
                                                   : text;
    INode* label = make(MdNodeType::Text, pos_, pos_ + link->length);
    label->literal = text;
    append(node, label);
    node->depth = 1;
    append(&root_, node);
    pos_ += link->length;
    return true;
  }

  // Handles the construct at `pos_` and must move `pos_` forward on each path, since `run` loops
  // until the end of the text is reached.
  void step() {
    const char c = s_[pos_];
    switch (c) {
      case '\n':
        newline();
        return;
      case '\\':
        backslash();
        return;
      case '`':
        code_span();
        return;
      case '*':
      case '_':
        delimiter_run();
        return;
      case '~':
        if (context_.options->strikethrough) {
          delimiter_run();
        } else {
          add_source_text(pos_, pos_ + 1);
          ++pos_;
        }
        return;
      case '[': {
        // The bracket goes in as text first. It stays if no link forms, and serves as the anchor
        // for wrapping if one does.
        INode* node = add_source_text(pos_, pos_ + 1);
        push_bracket(node, false, pos_ + 1);
        ++pos_;
        return;
      }
      case '!':
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '[') {
          INode* node = add_source_text(pos_, pos_ + 2);
          push_bracket(node, true, pos_ + 2);
          pos_ += 2;
        } else {
          add_source_text(pos_, pos_ + 1);
          ++pos_;
        }
        return;
      case ']':
        close_bracket();
        return;
      case '<':
        angle();
        return;
      case '&':
        entity();
        return;
      default:
        break;
    }
    if (try_autolink()) return;
    // Takes at least one byte, as the character here may be a trigger that `try_autolink` turned
    // down. The loop stops at the next special or trigger position: "see www" is cut after "see ",
    // so that the "w" gets its own try. The conversion joins such pieces again.
    std::size_t end = pos_ + 1;
    while (end < s_.size() && !is_special(s_[end]) && !autolink_trigger(end)) ++end;
    add_source_text(pos_, end);
    pos_ = end;
  }

  void newline() {
    // Trailing spaces of the line: two or more make a hard break.
    std::size_t spaces = 0;
    if (root_.last != nullptr && root_.last->type == MdNodeType::Text &&
        root_.last->end == pos_) {
      std::string& literal = root_.last->literal;
      while (spaces < literal.size() && literal[literal.size() - 1 - spaces] == ' ') ++spaces;
      literal.resize(literal.size() - spaces);
      // A literal can be longer than its source range, so the cut is limited to keep the end from
      // passing the start.
      root_.last->end -= std::min(spaces, root_.last->end - root_.last->start);
      if (literal.empty()) unlink(root_.last);
    }
    // The break takes over the spaces cut from the text. For "a", two spaces and a newline, the
    // text shrinks to 0 to 1 and a hard break covers 1 to 4; with one space it would be a soft
    // break over 2 to 4.
    append(&root_, make(spaces >= 2 ? MdNodeType::LineBreak : MdNodeType::SoftBreak, pos_ - spaces,
                        pos_ + 1));
    ++pos_;
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }

  // An escaped punctuation character goes in as text and never reaches its own case in `step`, so
  // it cannot open or close anything. Before a newline the backslash makes a hard break; before
  // other characters it stays as text and the next character is read normally.
  void backslash() {
    if (pos_ + 1 < s_.size() && md_is_ascii_punct(s_[pos_ + 1])) {
      add_text(pos_, pos_ + 2, std::string(1, s_[pos_ + 1]));
      pos_ += 2;
    } else if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') {
      append(&root_, make(MdNodeType::LineBreak, pos_, pos_ + 2));
      pos_ += 2;
      while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    } else {
      add_source_text(pos_, pos_ + 1);
      ++pos_;
    }
  }

  std::size_t run_length(std::size_t at, char c) const {
    std::size_t n = 0;
    while (at + n < s_.size() && s_[at + n] == c) ++n;
    return n;
  }

  void code_span() {
    const std::size_t n = backticks_.run_length(pos_);
    const std::size_t close = backticks_.find_run(pos_ + n, n);
    if (close == std::string_view::npos) {
      // The whole run becomes text at once, so its backticks are not tried again as a shorter
      // opening run.
      add_source_text(pos_, pos_ + n);
      pos_ += n;
      return;
    }
    std::string code(s_.substr(pos_ + n, close - pos_ - n));
    std::replace(code.begin(), code.end(), '\n', ' ');
    // One space is cut from each end so that code can begin or end with a backtick: a
    // double-backtick span around " `a` " yields "`a`". Content made only of spaces is kept whole.
    if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ' &&
        code.find_first_not_of(' ') != std::string::npos) {
      code = code.substr(1, code.size() - 2);
    }
    INode* node = make(MdNodeType::Code, pos_, close + n);
    node->literal = std::move(code);
    append(&root_, node);
    pos_ = close + n;
  }

  // Steps back over UTF-8 continuation bytes to decode the full character. The start of the text
  // reads as a newline, hence as white space, so a run there can open; `char_at` does the same at
  // the end, so a run there can close.
  char32_t char_before(std::size_t at) const {
    if (at == 0) return '\n';
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(s_[start]) & 0xC0) == 0x80) --start;
    char32_t cp;
    decode_utf8(s_, start, cp);
    return cp;
  }

  char32_t char_at(std::size_t at) const {
    if (at >= s_.size()) return '\n';
    char32_t cp;
    decode_utf8(s_, at, cp);
    return cp;
  }

  void delimiter_run() {
    const char c = s_[pos_];
    const std::size_t n = run_length(pos_, c);
    const char32_t before = char_before(pos_);
    const char32_t after = char_at(pos_ + n);
    const bool before_ws = is_unicode_whitespace(before);
    const bool after_ws = is_unicode_whitespace(after);
    const bool before_punct = is_unicode_punct(before);
    const bool after_punct = is_unicode_punct(after);
    // A run may open if no white space follows it; when punctuation follows, white space or
    // punctuation must also come before. `right` is the mirror image for closing.
    const bool left = !after_ws && (!after_punct || before_ws || before_punct);
    const bool right = !before_ws && (!before_punct || after_ws || after_punct);
    bool can_open = left;
    bool can_close = right;
    // An underscore between letters is both `left` and `right` with no punctuation beside it, so
    // in "a_b" it can neither open nor close, while "*" in the same place could do both.
    if (c == '_') {
      can_open = left && (!right || before_punct);
      can_close = right && (!left || after_punct);
    } else if (c == '~' && n != 2) {
      // Only a run of exactly two tildes can strike text; other lengths stay as typed.
      can_open = can_close = false;
    }
    INode* node = add_source_text(pos_, pos_ + n);
    if (can_open || can_close) {
      Delim& d = delims_.emplace_back();
      d.node = node;
      d.c = c;
      d.count = d.original = static_cast<int>(n);
      d.can_open = can_open;
      d.can_close = can_close;
      d.prev = top_delim_;
      if (top_delim_ != nullptr) top_delim_->next = &d;
      top_delim_ = &d;
    }
    pos_ += n;
  }

  // Takes the run off the list only; characters left in its text node stay in the tree. The run's
  // links are cleared, so a caller that needs `next` must read it first.
  void remove_delim(Delim* d) {
    if (d->prev != nullptr) d->prev->next = d->next;
    if (d->next != nullptr) {
      d->next->prev = d->prev;
    } else {
      top_delim_ = d->prev;
    }
    d->prev = d->next = nullptr;
    d->node = nullptr;
  }

  void remove_delims_above(Delim* bottom) {
    while (top_delim_ != nullptr && top_delim_ != bottom) remove_delim(top_delim_);
  }

  // Pairs the runs above `bottom`, or the whole list when it is null. Closers are taken from left
  // to right, and each looks back for the nearest opener that fits. Whatever is left above
  // `bottom` is dropped at the end and remains as text.
  void process_emphasis(Delim* bottom) {
    // openers_bottom per delimiter character, closer-can-open flag and length mod 3.
    std::array<Delim*, 18> openers_bottom;
    openers_bottom.fill(bottom);
    auto index_of = [](const Delim* d) {
      const int ch = d->c == '*' ? 0 : d->c == '_' ? 1 : 2;
      // Gives 0 to 17: a closing "**" that cannot open gets 0 + 0 + 2 = 2, and a "___" that can
      // also open gets 6 + 3 + 0 = 9.
      return ch * 6 + (d->can_open ? 3 : 0) + d->original % 3;
    };
    // Starts at the lowest run above `bottom`. With a null `bottom` the list is walked down from
    // its top, because no pointer to its first entry is kept.
    Delim* closer = bottom == nullptr ? nullptr : bottom->next;
    if (bottom == nullptr) {
      closer = top_delim_;
      while (closer != nullptr && closer->prev != nullptr) closer = closer->prev;
    }
    while (closer != nullptr) {
      if (!closer->can_close) {
        closer = closer->next;
        continue;
      }
      const int index = index_of(closer);
      Delim* opener = closer->prev;
      bool found = false;
      while (opener != nullptr && opener != bottom && opener != openers_bottom[index]) {
        if (opener->c == closer->c && opener->can_open) {
          bool fits;
          if (closer->c == '~') {
            fits = opener->count == closer->count;
          } else {
            // When one of the runs can both open and close, lengths that add up to a multiple of
            // three do not pair, unless both are multiples themselves. In "*a**b*" the "**" is
            // refused by the first "*" (1 + 2 = 3) and by the last one, so the outer two pair and
            // "**" stays as text.
            const bool odd = (closer->can_open || opener->can_close) &&
                             (opener->original + closer->original) % 3 == 0 &&
                             !(opener->original % 3 == 0 && closer->original % 3 == 0);
            fits = !odd;
          }
          if (fits && nesting_between(opener->node, closer->node) < kMaxNesting) {
            found = true;
            break;
          }
        }
        opener = opener->prev;
      }
      Delim* old_closer = closer;
      if (found) {
        closer = match(opener, closer);
      } else {
        closer = closer->next;
        // Records where this search began, so that a later closer with the same index need not go
        // through the same openers again.
        openers_bottom[index] = old_closer->prev;
        // A failed closer that can also open stays listed, since a later run may still pair with
        // it.
        if (!old_closer->can_open) remove_delim(old_closer);
      }
    }
    remove_delims_above(bottom);
  }

  // Joins an opener and a closer; returns the closer to go on with.
  Delim* match(Delim* opener, Delim* closer) {
    // Two characters are used while both runs have two. "***a***" therefore first gives strong
    // over 1 to 6; the closer is returned with one character left, and the next round puts
    // emphasis over 0 to 7 around it.
    const int use = closer->c == '~' ? 2 : (opener->count >= 2 && closer->count >= 2 ? 2 : 1);
    INode* open_node = opener->node;
    INode* close_node = closer->node;
    opener->count -= use;
    closer->count -= use;
    // Characters are used from the inner side, the opener's last and the closer's first, so what
    // remains lies outside the new container and can wrap it.
    open_node->literal.resize(open_node->literal.size() - use);
    open_node->end -= use;
    const std::size_t span_start = open_node->end;
    const std::size_t span_end = close_node->start + use;
    close_node->literal.erase(0, use);
    close_node->start += use;
    const MdNodeType type = closer->c == '~' ? MdNodeType::Strikethrough
                            : use == 2       ? MdNodeType::Strong
                                             : MdNodeType::Emph;
    INode* container = make(type, span_start, span_end);
    wrap_after(open_node, close_node, container);
    // Delimiters between the two are spent.
    while (closer->prev != nullptr && closer->prev != opener) remove_delim(closer->prev);
    if (opener->count == 0) {
      unlink(open_node);
      remove_delim(opener);
    }
    if (closer->count == 0) {
      // Read before the removal clears it.
      Delim* next = closer->next;
      unlink(close_node);
      remove_delim(closer);
      return next;
    }
    return closer;
  }

  void push_bracket(INode* node, bool image, std::size_t content_start) {
    Bracket& b = brackets_.emplace_back();
    b.node = node;
    b.image = image;
    b.delims_before = top_delim_;
    b.content_start = content_start;
    b.prev = top_bracket_;
    top_bracket_ = &b;
  }

  // An inline destination and title after "(" at `at`; sets `end` past ")".
  bool inline_link(std::size_t at, std::string& url, std::string& title, std::size_t& end) {
    // Works on a local position, so `end` is set only on success. An empty "()" succeeds and
    // leaves url and title empty.
    std::size_t p = at + 1;
    if (!skip_spaces_one_line_end(s_, p)) return false;
    if (p < s_.size() && s_[p] == ')') {
      end = p + 1;
      return true;
    }
    if (!scan_link_destination(s_, p, url, true)) return false;
    // The title is tried on a copy of the position. It counts only if white space separates it
    // from the destination and it scans in full; otherwise `p` stays after the destination and a
    // ")" must follow.
    std::size_t q = p;
    if (skip_spaces_one_line_end(s_, q) && q != p && scan_link_title(s_, q, title)) p = q;
    if (!skip_spaces_one_line_end(s_, p)) return false;
    if (p >= s_.size() || s_[p] != ')') {
      title.clear();
      return false;
    }
    end = p + 1;
    return true;
  }

  // Tries an inline link, then a footnote reference, then a reference link, and otherwise adds the
  // "]" as text. The opener is popped whatever the outcome, so each one is tried once.
  void close_bracket() {
    Bracket* opener = top_bracket_;
    if (opener == nullptr) {
      add_source_text(pos_, pos_ + 1);
      ++pos_;
      return;
    }
    top_bracket_ = opener->prev;
    if (!opener->active) {
      add_source_text(pos_, pos_ + 1);
      ++pos_;
      return;
    }
    const std::string_view raw = s_.substr(opener->content_start, pos_ - opener->content_start);
    const std::size_t after = pos_ + 1;
    std::string url;
    std::string title;
    std::size_t end = 0;
    bool matched = after < s_.size() && s_[after] == '(' && inline_link(after, url, title, end);

    if (!matched && context_.options->footnotes && !opener->image && raw.size() > 1 &&
        raw.size() <= 1000 && raw[0] == '^' && context_.footnotes != nullptr &&
        context_.footnotes->contains(normalize_link_label(raw.substr(1)))) {
      // The label is taken raw, not as inline content: runs inside it are dropped and the nodes
      // after the opener are detached, then the reference replaces the opener itself.
      remove_delims_above(opener->delims_before);
      INode* start_node = opener->node;
      while (start_node->next != nullptr) unlink(start_node->next);
      INode* ref = make(MdNodeType::FootnoteReference, start_node->start, after);
      ref->label = std::string(raw.substr(1));
      ref->depth = 1;
      INode* parent = start_node->parent;
      unlink(start_node);
      append(parent, ref);
      pos_ = after;
      return;
    }

    if (!matched) {
      const std::size_t label_len = scan_link_label(s_, after);
      std::string key;
      bool usable;
      // The full form, with a second label after the text. If its key has no definition, the text
      // before it is not tried as a key instead.
      if (label_len > 2) {
        key = normalize_link_label(s_.substr(after + 1, label_len - 2));
        end = after + label_len;
        usable = true;
      } else {
        // Collapsed "[]" or shortcut: the link text itself must be a label.
        end = after + (s_.substr(after).starts_with("[]") ? 2 : 0);
        // Scans from the "[" and requires the label to span the text plus both brackets: for
        // "[foo]" that is 3 + 2 = 5. Any other length means the text is not a label.
        usable = scan_link_label(s_, opener->content_start - 1) == raw.size() + 2;
        if (usable) key = normalize_link_label(raw);
      }
      if (usable && !key.empty()) {
        const auto found = context_.references->find(key);
        if (found != context_.references->end()) {
          url = found->second.url;
          title = found->second.title;
          matched = true;
        }
      }
    }

    // On failure the nodes and runs inside the brackets are left alone, so those runs can still
    // pair with ones outside.
    if (!matched || nesting_between(opener->node, nullptr) >= kMaxNesting) {
      add_source_text(pos_, pos_ + 1);
      ++pos_;
      return;
    }

    INode* open_node = opener->node;
    INode* link = make(opener->image ? MdNodeType::Image : MdNodeType::Link, open_node->start, end);
    link->url = std::move(url);
    link->title = std::move(title);
    // The contents move into the link before their emphasis is resolved, so new containers land
    // inside it. Resolving then clears the inner runs, which keeps later closers from pairing
    // across the link's edge. The opener's text node is the anchor for the move and can go only
    // afterwards.
    wrap_after(open_node, nullptr, link);
    process_emphasis(opener->delims_before);
    unlink(open_node);
    if (!opener->image) {
      // Turns off the "[" entries still open around this link. Image openers keep working, since
      // an image description may hold a link, and closing an image turns nothing off.
      for (Bracket* b = top_bracket_; b != nullptr; b = b->prev) {
        if (!b->image) b->active = false;
      }
    }
    pos_ = end;
  }

  // Lengths count from after the "<" and include the ">", hence the `1 + n`. For "<ab:c>" the
  // length is 5: the link covers 0 to 6, its label 1 to 5, and the target drops the ">".
  void angle() {
    const std::string_view rest = s_.substr(pos_ + 1);
    if (const std::size_t n = autolink_length(rest); n > 0) {
      const std::string target(rest.substr(0, n - 1));
      INode* link = make(MdNodeType::Link, pos_, pos_ + 1 + n);
      link->autolink = true;
      // The scheme form always has a ":" and the address pattern allows none, so the colon tells
      // them apart.
      const bool email = target.find(':') == std::string::npos;
      link->url = email ? "mailto:" + target : target;
      INode* label = make(MdNodeType::Text, pos_ + 1, pos_ + n);
      label->literal = target;
      append(link, label);
      link->depth = 1;
      append(&root_, link);
      pos_ += 1 + n;
      return;
    }
    std::size_t n = html_comment_length(rest);
    if (n == 0) n = processing_instruction_length(rest);
    if (n == 0) n = html_markup_length(rest);
    if (n > 0) {
      INode* html = make(MdNodeType::HtmlInline, pos_, pos_ + 1 + n);
      html->literal = std::string(s_.substr(pos_, n + 1));
      append(&root_, html);
      pos_ += 1 + n;
      return;
    }
    add_source_text(pos_, pos_ + 1);
    ++pos_;
  }

  // The decoded text is never scanned again, so an entity that stands for "*" cannot act as a
  // delimiter.
  void entity() {
    std::string decoded;
    const std::size_t n = decode_entity(s_, pos_, decoded);
    if (n == 0) {
      add_source_text(pos_, pos_ + 1);
      ++pos_;
      return;
    }
    add_text(pos_, pos_ + n, std::move(decoded));
    pos_ += n;
  }

  void trim_trailing_space() {
    INode* last = root_.last;
    if (last == nullptr || last->type != MdNodeType::Text) return;
    std::size_t n = last->literal.size();
    while (n > 0 && (last->literal[n - 1] == ' ' || last->literal[n - 1] == '\t')) --n;
    // The end moves only when literal and source have the same length; otherwise the number of
    // blanks cut says nothing about source bytes.
    if (last->end - last->start == last->literal.size()) last->end -= last->literal.size() - n;
    last->literal.resize(n);
    if (n == 0) unlink(last);
  }

  // ---- Conversion ----
  MdPos position(std::size_t offset) const {
    // Finds the last piece that starts at or before the offset, so the pieces must be sorted by
    // offset. With pieces at 0 and 10, offset 12 falls in the second, two columns after its start.
    // An offset before the first piece gives a default position.
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                               [](std::size_t off, const MdSourcePiece& p) { return off < p.offset; });
    if (it == pieces_.begin()) return {};
    --it;
    return {it->line, static_cast<uint32_t>(it->column + (offset - it->offset))};
  }

  void convert_children(const INode* parent, std::vector<std::unique_ptr<MdNode>>& out,
                        bool inside_link) {
    for (const INode* node = parent->first; node != nullptr; node = node->next) {
      if (node->bare_link && inside_link) {
        // No links inside links: the address stays text.
        convert_children(node, out, inside_link);
        continue;
      }
      // Joins neighbouring text, which the scan leaves split at triggers, escapes and unmatched
      // markers.
      if (node->type == MdNodeType::Text && !out.empty() &&
          out.back()->type == MdNodeType::Text) {
        out.back()->literal += node->literal;
        if (node->end > node->start) out.back()->end = position(node->end - 1);
        continue;
      }
      auto converted = std::make_unique<MdNode>();
      converted->type = node->type;
      converted->start = position(node->start);
      // Working ends are exclusive but the output's are inclusive, hence the `- 1`; an empty range
      // ends where it starts.
      converted->end = node->end > node->start ? position(node->end - 1) : converted->start;
      converted->literal = node->literal;
      converted->url = node->url;
      converted->title = node->title;
      converted->label = node->label;
      converted->autolink = node->autolink;
      const bool link = node->type == MdNodeType::Link || node->type == MdNodeType::Image;
      convert_children(node, converted->children, inside_link || link);
      out.push_back(std::move(converted));
    }
  }

  std::string_view s_;
  const std::vector<MdSourcePiece>& pieces_;
  const MdInlineContext& context_;
  std::size_t pos_ = 0;
  bool has_at_ = false;
  std::deque<INode> arena_;
  // Parent of the top-level nodes; only its children are converted.
  INode root_;
  std::deque<Delim> delims_;
  Delim* top_delim_ = nullptr;
  std::deque<Bracket> brackets_;
  Bracket* top_bracket_ = nullptr;
  // Built from `s_`, so it must stay declared after it: members are initialised in declaration
  // order.
  BacktickRuns backticks_{s_};
};

}  // namespace

// Appends to `out` without clearing it; if `out` already ends in a text node, leading text is
// joined to that node.
void parse_inlines(std::string_view content, const std::vector<MdSourcePiece>& pieces,
                   const MdInlineContext& context, std::vector<std::unique_ptr<MdNode>>& out) {
  InlineParser parser(content, pieces, context);
  parser.run(out);
}

}  // namespace vorin
