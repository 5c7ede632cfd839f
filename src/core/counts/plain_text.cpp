// The line pass of counting: fences, container markers, breaks, headings,
// reference and footnote definitions, read one line at a time.

#include "core/counts/plain_text.hpp"

#include <optional>

#include "platform/markdown/link_syntax.hpp"

namespace vorin {

namespace {

bool is_blank_char(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim_start(std::string_view s) {
  // '\r' does not count as blank here: line() has cut it from the end already, and elsewhere it
  // stays as content.
  std::size_t a = 0;
  while (a < s.size() && is_blank_char(s[a])) ++a;
  return s.substr(a);
}

std::string_view trim(std::string_view s) {
  s = trim_start(s);
  std::size_t b = s.size();
  while (b > 0 && is_blank_char(s[b - 1])) --b;
  return s.substr(0, b);
}

std::size_t leading_spaces(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] == ' ') ++n;
  return n;
}

struct FenceLine {
  char c = 0;
  std::size_t run = 0;
  bool has_info = false;
};

// Up to three spaces may precede the run, and a run under three is no fence. "  ```cpp" gives c
// '`', run 3 and has_info true, so it can open a fence but not close one.
std::optional<FenceLine> fence_line(std::string_view line) {
  const std::size_t spaces = leading_spaces(line);
  if (spaces > 3 || spaces >= line.size()) return std::nullopt;
  const char c = line[spaces];
  if (c != '`' && c != '~') return std::nullopt;
  std::size_t run = 0;
  while (spaces + run < line.size() && line[spaces + run] == c) ++run;
  if (run < 3) return std::nullopt;
  return FenceLine{c, run, !trim(line.substr(spaces + run)).empty()};
}

// Removes block-quote and list-item markers from the start of the line.
std::string_view strip_containers(std::string_view line) {
  // Each turn peels one marker, so nesting of any depth comes off: "> - [x] done" becomes "- [x]
  // done", then "done", where no marker is left and the line is returned.
  while (true) {
    const std::size_t spaces = leading_spaces(line);
    // Returning for a line of spaces only also makes rest[0] below valid.
    if (spaces >= 4 || spaces >= line.size()) return line;
    const std::string_view rest = line.substr(spaces);
    if (rest[0] == '>') {
      line = rest.substr(rest.size() > 1 && rest[1] == ' ' ? 2 : 1);
      continue;
    }
    // This must come before the bullet test: "* **" would lose its first star as a bullet, and the
    // "**" left over would go on as text.
    if (md_is_thematic_break(trim(line))) return line;
    std::size_t n = 0;
    if (rest[0] == '*' || rest[0] == '+' || rest[0] == '-') {
      n = 1;
    } else {
      while (n < rest.size() && n < 10 && rest[n] >= '0' && rest[n] <= '9') ++n;
      // The loop above reads up to ten digits so that a number with more than nine shows here as n
      // > 9 and is refused.
      if (n == 0 || n > 9 || n >= rest.size() || (rest[n] != '.' && rest[n] != ')')) return line;
      ++n;
    }
    // A marker that ends the line is an empty item and leaves an empty line; otherwise a blank
    // must follow it.
    if (n < rest.size()) {
      if (rest[n] != ' ' && rest[n] != '\t') return line;
      ++n;
    }
    line = rest.substr(n);
    // A task box is taken off only right after a list marker, and only with a space behind it.
    if (line.size() >= 4 && line[0] == '[' && (line[1] == ' ' || line[1] == 'x' || line[1] == 'X') &&
        line[2] == ']' && line[3] == ' ') {
      line.remove_prefix(4);
    }
  }
}

bool is_reference_definition(std::string_view trimmed) {
  // "[^" starts a footnote definition, whose text is kept: line() removes only its label.
  if (trimmed.empty() || trimmed[0] != '[' || trimmed.starts_with("[^")) return false;
  const std::size_t colon = trimmed.find("]:");
  if (colon == std::string_view::npos) return false;
  // A bracket inside the label means that the "]:" belongs to a later pair, as in "[a] and [b]:
  // c", which is ordinary text.
  return trimmed.substr(1, colon - 1).find_first_of("[]") == std::string_view::npos;
}

bool is_setext_underline(std::string_view trimmed) {
  if (trimmed.empty() || (trimmed[0] != '=' && trimmed[0] != '-')) return false;
  return trimmed.find_first_not_of(trimmed[0]) == std::string_view::npos;
}

// The title of an ATX heading line, or nothing when the line is no heading.
std::optional<std::string_view> atx_title(std::string_view line) {
  const std::size_t spaces = leading_spaces(line);
  if (spaces > 3) return std::nullopt;
  std::size_t hashes = 0;
  while (spaces + hashes < line.size() && line[spaces + hashes] == '#') ++hashes;
  if (hashes < 1 || hashes > 6) return std::nullopt;
  const std::size_t after = spaces + hashes;
  if (after < line.size() && line[after] != ' ' && line[after] != '\t') return std::nullopt;
  std::string_view title = trim(line.substr(after));
  // A closing run of "#" goes only when a blank precedes it or nothing else is left: "## Title ##"
  // gives "Title", while "# C#" keeps "C#".
  std::size_t keep = title.size();
  while (keep > 0 && title[keep - 1] == '#') --keep;
  if (keep < title.size() && (keep == 0 || title[keep - 1] == ' ' || title[keep - 1] == '\t')) {
    title = trim(title.substr(0, keep));
  }
  return title;
}

// Takes the lines of one text in order and carries two states between them: the open fence, and
// whether the line before was written as paragraph text. Lines inside a fence are copied
// unchanged; the others lose their markers and go through append_inline_plain.
class LinePass {
 public:
  explicit LinePass(std::string& out) : out_(out) {}

  void line(std::string_view line) {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (fence_char_ != 0) {
      const auto fence = fence_line(line);
      // Only a bare run of the same character, at least as long as the opening run, closes the
      // fence. A shorter run inside it is content and is copied.
      if (fence && fence->c == fence_char_ && fence->run >= fence_run_ && !fence->has_info) {
        fence_char_ = 0;
      } else {
        out_.append(line);
        out_.push_back('\n');
      }
      text_flag_ = false;
      return;
    }
    if (const auto fence = fence_line(line)) {
      fence_char_ = fence->c;
      fence_run_ = fence->run;
      text_flag_ = false;
      return;
    }
    line = strip_containers(line);
    const std::string_view trimmed = trim(line);
    // An underline counts only below paragraph text, so "===" after an empty line or a heading is
    // kept as text.
    if (trimmed.empty() || md_is_thematic_break(trimmed) || is_reference_definition(trimmed) ||
        (text_flag_ && is_setext_underline(trimmed))) {
      text_flag_ = false;
      return;
    }
    // The title is taken from the line, not from trimmed, because four leading spaces rule out a
    // heading.
    if (const auto title = atx_title(line)) {
      line = *title;
      text_flag_ = false;
    } else {
      text_flag_ = true;
    }
    const std::string_view start_trimmed = trim_start(line);
    // The label of a footnote definition is dropped and its text kept: "[^1]: Note" goes on as
    // "Note".
    if (start_trimmed.starts_with("[^")) {
      const std::size_t colon = start_trimmed.find("]:");
      if (colon != std::string_view::npos) line = trim_start(start_trimmed.substr(colon + 2));
    }
    append_inline_plain(line, out_);
    out_.push_back('\n');
  }

 private:
  std::string& out_;
  char fence_char_ = 0;
  std::size_t fence_run_ = 0;
  bool text_flag_ = false;
};

}  // namespace

// A last line without "\n" is still passed on, and a final "\n" adds no empty line. A fence that
// never closes runs to the end of the text.
void append_plain_text(std::string_view resolved, std::string& out) {
  out.reserve(out.size() + resolved.size());
  LinePass pass(out);
  std::size_t pos = 0;
  while (pos < resolved.size()) {
    const std::size_t newline = resolved.find('\n', pos);
    if (newline == std::string_view::npos) {
      pass.line(resolved.substr(pos));
      break;
    }
    pass.line(resolved.substr(pos, newline - pos));
    pos = newline + 1;
  }
}

}  // namespace vorin
