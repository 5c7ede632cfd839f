// The inline pass of counting: emphasis, code, tags, images, links and
// footnote references reduced to the text a reader sees.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/counts/char_classes.hpp"
#include "core/counts/plain_text.hpp"
#include "platform/markdown/backtick_runs.hpp"
#include "platform/markdown/link_syntax.hpp"
#include "base/utf8.hpp"

namespace vorin {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Link text nested deeper than this is kept as written.
constexpr int kMaxLinkDepth = 32;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Each character with its own case in run() has to be listed here, or the plain-text branch would
// copy straight past it.
constexpr std::array<bool, 256> special_bytes() {
  std::array<bool, 256> table{};
  for (const char c : std::string_view("\\`*_~<![")) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr std::array<bool, 256> kSpecial = special_bytes();

bool is_inline_special(char c) { return kSpecial[static_cast<unsigned char>(c)]; }

// Walks one line and appends its visible text to `out`. Link text is walked by recursion over the
// same line with narrower bounds, so offsets stay absolute and the lookup tables, built on first
// need, serve all depths.
class InlinePlain {
 public:
  InlinePlain(std::string_view line, std::string& out) : s_(line), out_(out) {}

  void run(std::size_t begin, std::size_t end, int depth) {
    std::size_t i = begin;
    while (i < end) {
      const char c = s_[i];
      switch (c) {
        case '\\':
          i = backslash(i, end);
          break;
        case '`':
          i = code_span(i, end);
          break;
        case '*':
        case '_':
        case '~':
          i = emphasis_run(i, begin, end);
          break;
        case '<':
          i = angle(i, end);
          break;
        // An image vanishes whole, its alternative text included; a "!" that starts none is kept
        // and the walk goes on behind it.
        case '!': {
          std::size_t text_begin, text_end;
          const std::size_t link = i + 1 < end && s_[i + 1] == '['
                                       ? link_end(i + 1, end, text_begin, text_end)
                                       : kNone;
          if (link != kNone) {
            i = link;
          } else {
            out_.push_back('!');
            ++i;
          }
          break;
        }
        case '[':
          i = bracket(i, end, depth);
          break;
        default: {
          std::size_t j = i + 1;
          while (j < end && !is_inline_special(s_[j])) ++j;
          out_.append(s_.substr(i, j - i));
          i = j;
          break;
        }
      }
    }
  }

 private:
  // Before ASCII punctuation the backslash is dropped and the next byte copied at once, so it
  // can't act as markup: "\*" gives "*". Before anything else both are kept, and a backslash that
  // ends the range yields nothing.
  std::size_t backslash(std::size_t i, std::size_t end) {
    if (i + 1 >= end) return i + 1;
    if (md_is_ascii_punct(s_[i + 1])) {
      out_.push_back(s_[i + 1]);
      return i + 2;
    }
    char32_t cp;
    const std::size_t n = std::max<std::size_t>(1, decode_utf8(s_, i + 1, cp));
    const std::size_t stop = std::min(end, i + 1 + n);
    out_.append(s_.substr(i, stop - i));
    return stop;
  }

  // The content is copied raw, so markup inside code stays visible. Without a closing run of the
  // same length inside the range, the whole opening run is kept as text.
  std::size_t code_span(std::size_t i, std::size_t end) {
    if (!backticks_) backticks_.emplace(s_);
    // The runs are known for the whole line, so one that crosses the end of a link text is clipped
    // to this range.
    const std::size_t n = std::min(backticks_->run_length(i), end - i);
    const std::size_t close = backticks_->find_run(i + n, n);
    if (close == std::string_view::npos || close + n > end) {
      out_.append(s_.substr(i, n));
      return i + n;
    }
    out_.append(s_.substr(i + n, close - i - n));
    return close + n;
  }

  // Steps back over at most three continuation bytes to the start of the previous code point.
  // Bytes that don't decode to exactly that length count as U+FFFD, neither white space nor
  // alphanumeric.
  char32_t before(std::size_t i, std::size_t begin, bool& none) const {
    none = i == begin;
    if (none) return 0;
    std::size_t start = i - 1;
    while (start > begin && i - start < 4 &&
           (static_cast<unsigned char>(s_[start]) & 0xC0) == 0x80) {
      --start;
    }
    char32_t cp;
    if (decode_utf8(s_, start, cp) != i - start) cp = 0xFFFD;
    return cp;
  }

  char32_t after(std::size_t i, std::size_t end, bool& none) const {
    none = i >= end;
    if (none) return 0;
    char32_t cp;
    decode_utf8(s_, i, cp);
    return cp;
  }

  // Drops a run of markers without looking for its partner; only the neighbours decide. The edges
  // of the range count as white space.
  std::size_t emphasis_run(std::size_t i, std::size_t begin, std::size_t end) {
    const char c = s_[i];
    std::size_t n = 1;
    while (i + n < end && s_[i + n] == c) ++n;
    bool none_before, none_after;
    const char32_t b = before(i, begin, none_before);
    const char32_t a = after(i + n, end, none_after);
    const bool ws_before = none_before || is_count_white_space(b);
    const bool ws_after = none_after || is_count_white_space(a);
    // Kept as text: a run with space on both sides ("2 * 3"), three or more tildes, and
    // underscores inside a word ("snake_case"). In "*word*" both stars go.
    const bool text = (ws_before && ws_after) || (c == '~' && n >= 3) ||
                      (c == '_' && !none_before && !none_after && is_count_alphanumeric(b) &&
                       is_count_alphanumeric(a));
    if (text) out_.append(s_.substr(i, n));
    return i + n;
  }

  // Drops a tag up to its ">", so "<b>hi</b>" leaves "hi". In "a < b", or when another "<" comes
  // first, the sign is kept as text.
  std::size_t angle(std::size_t i, std::size_t end) {
    if (i + 1 < end && (s_[i + 1] == '/' || is_ascii_letter(s_[i + 1]))) {
      for (std::size_t k = i + 1; k < end; ++k) {
        if (s_[k] == '>') return k + 1;
        if (s_[k] == '<') break;
      }
    }
    out_.push_back('<');
    return i + 1;
  }

  // A footnote reference such as "[^1]" leaves nothing, and a link leaves its text. Otherwise only
  // the "[" is copied, and the walk goes on behind it, so "[x]" comes out unchanged.
  std::size_t bracket(std::size_t i, std::size_t end, int depth) {
    if (i + 1 < end && s_[i + 1] == '^') {
      const std::size_t close = match(i, end, '[');
      if (close != kNone) return close + 1;
      out_.push_back('[');
      return i + 1;
    }
    std::size_t text_begin, text_end;
    const std::size_t link = link_end(i, end, text_begin, text_end);
    if (link == kNone) {
      out_.push_back('[');
      return i + 1;
    }
    // The limit bounds the recursion, and with it the stack that deeply nested brackets can use.
    if (depth < kMaxLinkDepth) {
      run(text_begin, text_end, depth + 1);
    } else {
      out_.append(s_.substr(text_begin, text_end - text_begin));
    }
    return link;
  }

  // A link at the "[" at i: its end, with the bounds of its text; kNone when none.
  std::size_t link_end(std::size_t i, std::size_t end, std::size_t& text_begin,
                       std::size_t& text_end) {
    // The second part has to follow directly: in "[ab](c)" the text is 1 to 3 and the end 7, while
    // "[ab] (c)" is no link.
    const std::size_t close = match(i, end, '[');
    if (close == kNone || close + 1 >= end) return kNone;
    const char next = s_[close + 1];
    if (next != '[' && next != '(') return kNone;
    const std::size_t second = match(close + 1, end, next);
    if (second == kNone) return kNone;
    text_begin = i + 1;
    text_end = close;
    return second + 1;
  }

  // The closer matching the opener at i ("[" or "("), depth counted and a
  // backslash skipping the next byte; kNone when there is none before `end`.
  std::size_t match(std::size_t i, std::size_t end, char open) {
    std::vector<uint32_t>& table = open == '[' ? brackets_ : parens_;
    // An empty table means not built yet; build() makes at least one entry, so this happens once
    // per kind of bracket.
    if (table.empty()) build(table, open, open == '[' ? ']' : ')');
    const std::size_t close = table[i];
    // An opener without a partner holds the largest 32-bit value, which fails this test just as a
    // closer outside the range does.
    return close < end ? close : kNone;
  }

  // Pairs all brackets of the line in one pass, so that later lookups needn't scan again:
  // "[a[b]c]" stores 6 for offset 0 and 4 for offset 2. A closer with no opener waiting is
  // ignored.
  void build(std::vector<uint32_t>& table, char open, char close) {
    table.assign(s_.size() + 1, static_cast<uint32_t>(-1));
    std::vector<uint32_t> stack;
    for (std::size_t k = 0; k < s_.size(); ++k) {
      const char c = s_[k];
      if (c == '\\') {
        ++k;
      } else if (c == open) {
        stack.push_back(static_cast<uint32_t>(k));
      } else if (c == close && !stack.empty()) {
        table[stack.back()] = static_cast<uint32_t>(k);
        stack.pop_back();
      }
    }
  }

  std::string_view s_;
  std::string& out_;
  std::optional<BacktickRuns> backticks_;
  std::vector<uint32_t> brackets_;
  std::vector<uint32_t> parens_;
};

}  // namespace

// Each line gets its own walker, because the tables hold offsets into that line alone.
void append_inline_plain(std::string_view line, std::string& out) {
  InlinePlain(line, out).run(0, line.size(), 0);
}

}  // namespace vorin
