// The byte scanner that finds review marks inside the prose regions of a text.

#include "core/critic/parse_critic_marks.hpp"

#include <array>
#include <optional>
#include <string>

#include "core/critic/critic_regions.hpp"
#include "platform/markdown/backtick_runs.hpp"
#include "platform/markdown/html_patterns.hpp"
#include "platform/markdown/link_syntax.hpp"
#include "platform/markdown/web_link.hpp"
#include "platform/regex/regex.hpp"

namespace vorin {

namespace {

struct MarkSyntax {
  CriticKind kind;
  std::string_view opener;
  std::string_view closer;
};

// Every opener and closer is three bytes long; mark_at() relies on that when it adds 3.
constexpr std::array<MarkSyntax, 5> kMarks{{
    {CriticKind::Insertion, "{++", "++}"},
    {CriticKind::Deletion, "{--", "--}"},
    {CriticKind::Substitution, "{~~", "~~}"},
    {CriticKind::Highlight, "{==", "==}"},
    {CriticKind::Comment, "{>>", "<<}"},
}};

// Looks only at each "{", which is far cheaper than parsing the Markdown of a text that has no
// marks.
bool has_any_opener(std::string_view text) {
  for (std::size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
    for (const MarkSyntax& mark : kMarks) {
      if (text.substr(i).starts_with(mark.opener)) return true;
    }
  }
  return false;
}

bool is_word_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool is_ascii_alnum(char c) { return is_word_byte(c) && c != '_'; }

bool is_space_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

const Regex& footnote_reference_pattern() {
  // The pattern is built once, on first use. Its "^" ties the match to the start of the view,
  // which is the scan position.
  static const Regex regex = fixed_regex(R"(^\[\^[\p{L}\p{N}_-]+\])");
  return regex;
}

// Bytes that start a scanner rule.
constexpr std::array<bool, 256> special_bytes() {
  std::array<bool, 256> table{};
  for (const char c : std::string_view("\\`[!]<{")) table[static_cast<unsigned char>(c)] = true;
  return table;
}
// A byte that gets its own case in step() must be listed here too, or run() passes over it.
constexpr std::array<bool, 256> kSpecial = special_bytes();

// A "[" or "![" still waiting for its "]". It turns inactive when a link closes inside it, since a
// link cannot hold another link.
struct Opener {
  bool image = false;
  bool active = true;
};

// Walks one region from left to right and appends the marks it finds to out_. run() picks the next
// byte worth a look, step() applies the rule for it and returns where to go on, and stack_ holds
// the open brackets. Positions are offsets into the whole text; only region_ and backticks_ count
// from start_.
class RegionScanner {
 public:
  RegionScanner(std::string_view text, std::size_t start, std::size_t end,
                std::vector<CriticMark>& out)
      : text_(text), start_(start), end_(end), out_(out),
        region_(text.substr(start, end - start)), backticks_(region_) {
    has_at_ = region_.find('@') != std::string_view::npos;
    find_brace(start);
  }

  void run() {
    std::size_t t = start_;
    while (t < end_) {
      // The stored brace stays valid until the scan has passed it.
      if (t > brace_) find_brace(t);
      // Bytes that start no rule pass quickly; a bare link matters only in
      // the word that holds the next "{".
      const std::size_t limit = std::min(end_, brace_word_);
      while (t < limit && !kSpecial[static_cast<unsigned char>(text_[t])]) ++t;
      if (t >= end_) break;
      t = step(t);
    }
  }

 private:
  // The next "{" at or after t and the start of the word that holds it.
  void find_brace(std::size_t t) {
    const std::size_t found = region_.find('{', t - start_);
    brace_ = found == std::string_view::npos ? end_ : start_ + found;
    brace_word_ = brace_;
    // The walk back stops at white space or "<", which no link crosses, and at t, since the bytes
    // before it are already scanned.
    while (brace_word_ > start_ && brace_word_ > t && text_[brace_word_ - 1] != '<' &&
           !is_space_byte(text_[brace_word_ - 1])) {
      --brace_word_;
    }
  }

  std::string_view rest(std::size_t t) const { return text_.substr(t, end_ - t); }

  bool active_link_open() const {
    for (const Opener& o : stack_) {
      if (!o.image && o.active) return true;
    }
    return false;
  }

  // A bare web link starting at t whose text holds "{": its length, else 0.
  std::size_t web_link_with_brace(std::size_t t) const {
    const char c = text_[t];
    // A link cannot begin in the middle of a word.
    if (t > start_ && is_word_byte(text_[t - 1])) return 0;
    // Without an "@" in the region only these four letters can begin a link, which spares most
    // bytes the work below.
    const bool trigger = c == 'h' || c == 'm' || c == 'w' || c == 'x' ||
                         (has_at_ && (is_ascii_alnum(c) || c == '+' || c == '-' || c == '.' ||
                                      c == '_'));
    if (!trigger) return 0;
    // Only the path of a www or http link can hold a "{", and no link runs
    // past white space or "<": most words need no pattern match at all.
    std::size_t probe = t;
    while (probe < end_ && text_[probe] != '{' && text_[probe] != '<' &&
           !is_space_byte(text_[probe])) {
      ++probe;
    }
    if (probe >= end_ || text_[probe] != '{') return 0;
    const auto link = web_link_at(rest(t));
    if (!link) return 0;
    std::size_t length = link->length;
    if (active_link_open()) {
      // Inside link text the address ends before a "]" it does not close,
      // or at a "[" that nothing closes.
      int depth = 0;
      for (std::size_t i = 0; i < length; ++i) {
        const char d = text_[t + i];
        if (d == '[') {
          if (text_.substr(t + i + 1, length - i - 1).find(']') == std::string_view::npos) {
            length = i;
            break;
          }
          ++depth;
        } else if (d == ']') {
          if (depth == 0) {
            length = i;
            break;
          }
          --depth;
        }
      }
    }
    // The cut may have left the "{" outside; then the link hides no mark and the bytes are scanned
    // one by one.
    if (text_.substr(t, length).find('{') == std::string_view::npos) return 0;
    return length;
  }

  // After "]" of an active opener at t - 1: passes over a reference label or
  // an inline destination; returns where the scan goes on.
  std::size_t after_link_text(std::size_t t) const {
    // Every failure below returns t itself, so what looked like a label or destination is scanned
    // again as prose and can hold marks.
    if (t >= end_) return t;
    if (text_[t] == '[') {
      // The closing "]" must lie within 999 bytes after the "["; an unescaped "[" before it means
      // that this is no label.
      const std::size_t limit = std::min(end_, t + 1 + 999);
      for (std::size_t i = t + 1; i < limit; ++i) {
        if (text_[i] == '\\') {
          ++i;
        } else if (text_[i] == '[') {
          return t;
        } else if (text_[i] == ']') {
          return i + 1;
        }
      }
      return t;
    }
    if (text_[t] != '(') return t;
    std::size_t p = t + 1;
    while (p < end_ && is_space_byte(text_[p])) ++p;
    // A destination in angle brackets may hold spaces, but no line break and no second "<".
    if (p < end_ && text_[p] == '<') {
      ++p;
      bool closed = false;
      while (p < end_) {
        const char c = text_[p];
        if (c == '\\') {
          p += 2;
          continue;
        }
        if (c == '\n' || c == '<') return t;
        ++p;
        if (c == '>') {
          closed = true;
          break;
        }
      }
      if (!closed) return t;
    } else {
      // Parentheses inside a bare destination must balance: in "(a(b)c)" the inner pair is passed
      // and the last ")" ends it.
      int depth = 0;
      while (p < end_ && !is_space_byte(text_[p])) {
        const char c = text_[p];
        if (c == '\\') {
          p += 2;
          continue;
        }
        if (c == '(') {
          ++depth;
        } else if (c == ')') {
          if (depth == 0) break;
          --depth;
        }
        ++p;
      }
      // A backslash as the last byte moves p one past the region; this brings it back.
      p = std::min(p, end_);
    }
    std::size_t q = p;
    while (q < end_ && is_space_byte(text_[q])) ++q;
    // A title needs white space before it and ends at the same quote, or at ")" when it began with
    // "(".
    if (q > p && q < end_ && (text_[q] == '"' || text_[q] == '\'' || text_[q] == '(')) {
      const char close = text_[q] == '(' ? ')' : text_[q];
      std::size_t r = q + 1;
      bool closed = false;
      while (r < end_) {
        if (text_[r] == '\\') {
          r += 2;
          continue;
        }
        if (text_[r] == close) {
          closed = true;
          break;
        }
        ++r;
      }
      if (!closed) return t;
      p = r + 1;
      while (p < end_ && is_space_byte(text_[p])) ++p;
    }
    if (p < end_ && text_[p] == ')') return p + 1;
    return t;
  }

  // Closes the innermost open bracket. With none open, or an inactive one, the "]" is plain text
  // and what follows is scanned as usual.
  std::size_t close_bracket(std::size_t t) {
    ++t;
    if (stack_.empty()) return t;
    const Opener popped = stack_.back();
    stack_.pop_back();
    if (!popped.active) return t;
    if (!popped.image) {
      // Image openers stay active, because an image's text may hold a link.
      for (Opener& o : stack_) {
        if (!o.image) o.active = false;
      }
    }
    return after_link_text(t);
  }

  std::size_t mark_at(std::size_t t) {
    const std::string_view here = rest(t);
    for (const MarkSyntax& syntax : kMarks) {
      if (!here.starts_with(syntax.opener)) continue;
      // The search starts after the opener, so the "++}" inside "{++}" does not count as a closer.
      // It is bound to the region, so no mark reaches into the next one.
      const std::size_t closer = here.find(syntax.closer, 3);
      if (closer == std::string_view::npos) return t + 1;
      CriticMark mark;
      mark.kind = syntax.kind;
      mark.outer_start = t;
      // For "{++ab++}" at 10 the closer is found at 5: content runs from 13 to 15, and outer_end
      // is 18.
      mark.content_start = t + 3;
      mark.content_end = t + closer;
      mark.outer_end = t + closer + 3;
      if (syntax.kind == CriticKind::Substitution) {
        const std::size_t separator = here.substr(3, closer - 3).find("~>");
        // A substitution without "~>" is no mark; only its "{" is passed, and the scan goes on
        // inside it.
        if (separator == std::string_view::npos) return t + 1;
        mark.separator = t + 3 + separator;
      }
      out_.push_back(mark);
      // Going on after the closer means that openers inside the content are never recorded, which
      // keeps marks from overlapping.
      return mark.outer_end;
    }
    return t + 1;
  }

  // Each rule must return a position after t, or run() would not end. The link test comes first
  // because a link's bytes must not reach the other rules.
  std::size_t step(std::size_t t) {
    if (const std::size_t link = web_link_with_brace(t); link > 0) return t + link;
    const char c = text_[t];
    switch (c) {
      case '\\':
        // An escaped "{" is passed together with its backslash, so "\{++" opens no mark.
        return (t + 1 < end_ && md_is_ascii_punct(text_[t + 1])) ? t + 2 : t + 1;
      case '`': {
        const std::size_t local = t - start_;
        const std::size_t n = backticks_.run_length(local);
        // A code span ends at a run of the same length. Without one, only the opening run is
        // passed and the text behind it is scanned.
        const std::size_t close = backticks_.find_run(local + n, n);
        return close == std::string_view::npos ? t + n : start_ + close + n;
      }
      case '[':
        // A footnote reference is passed whole and opens no bracket, so its "]" cannot close an
        // earlier "[".
        if (const auto match = footnote_reference_pattern().search_valid(rest(t))) {
          return t + match->end();
        }
        stack_.push_back({false, true});
        return t + 1;
      case '!':
        if (t + 1 < end_ && text_[t + 1] == '[') {
          stack_.push_back({true, true});
          return t + 2;
        }
        return t + 1;
      case ']':
        return close_bracket(t);
      case '<': {
        const std::string_view after = rest(t + 1);
        // The forms are tried in turn until one gives a length; if none does, n stays 0 and only
        // the "<" is passed.
        std::size_t n = html_comment_length(after);
        if (n == 0) n = angle_link_length(after);
        if (n == 0) n = processing_instruction_length(after);
        if (n == 0) n = html_markup_length(after);
        return t + 1 + n;
      }
      case '{':
        return mark_at(t);
      default:
        return t + 1;
    }
  }

  std::string_view text_;
  std::size_t start_;
  std::size_t end_;
  std::vector<CriticMark>& out_;
  std::string_view region_;
  BacktickRuns backticks_;
  bool has_at_ = false;
  // Offset of the next "{", or end_ when none is left.
  std::size_t brace_ = 0;
  std::size_t brace_word_ = 0;
  std::vector<Opener> stack_;
};

}  // namespace

std::vector<CriticMark> parse_critic_marks(std::string_view text) {
  std::vector<CriticMark> marks;
  if (!has_any_opener(text)) return marks;
  const std::optional<std::string> sanitized = utf8_for_matching(text);
  const std::string_view valid = sanitized ? std::string_view(*sanitized) : text;
  // Regions come sorted, so the marks come out in text order. Each has its own scanner: a bracket
  // left open in one paragraph cannot be closed in the next. The views point into sanitized, which
  // must live until the loop ends.
  for (const auto& [start, end] : critic_regions(valid)) {
    RegionScanner(valid, start, end, marks).run();
  }
  return marks;
}

}  // namespace vorin
