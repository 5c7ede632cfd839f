/*
 * Finds image links in one left-to-right pass over a copy of the text whose fenced blocks are
 * blanked without changing its length, so offsets in the copy hold for the original too. At each
 * "![" a reader tries the complete link form: alt text, destination and optional title. If it
 * fails, the scan moves on by one byte; if it succeeds, the scan resumes after the link.
 */
#include "core/assets/image_links.hpp"

#include <optional>

#include "base/utf8.hpp"

namespace vorin {
namespace {

std::size_t leading_spaces(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

std::size_t run_of(std::string_view text, std::size_t at, char c) {
  std::size_t n = 0;
  while (at + n < text.size() && text[at + n] == c) ++n;
  return n;
}

bool only_white_space(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') return false;
  return true;
}

bool is_ascii_punctuation(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

bool is_link_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Past the code span that a run of backticks at `at` opens; a run that is
// never closed by one of exactly the same length is ordinary text.
std::size_t skip_backticks(std::string_view text, std::size_t at) {
  const std::size_t open = run_of(text, at, '`');
  for (std::size_t i = at + open; i < text.size();) {
    if (text[i] != '`') {
      ++i;
      continue;
    }
    // A run of another length is stepped over whole, so the single backtick in "``a`b``" doesn't
    // end the span, and part of a longer run can't either.
    const std::size_t run = run_of(text, i, '`');
    if (run == open) return i + run;
    i += run;
  }
  return at + open;
}

// Each helper takes a position and returns the one just after its part, or nothing when that part
// is malformed. The text is only viewed, so it must outlive the reader.
class LinkReader {
 public:
  explicit LinkReader(std::string_view text) : text_(text) {}

  // The link that starts with the "![" at `at`, if one does.
  std::optional<ImageLink> read(std::size_t at) {
    ImageLink link;
    link.start = at;
    std::size_t i = at + 2;
    const auto close = closing_bracket(i);
    if (!close) return std::nullopt;
    link.alt = std::string(text_.substr(i, *close - i));
    i = *close + 1;
    if (i >= text_.size() || text_[i] != '(') return std::nullopt;
    ++i;
    i = skip_space(i);
    const auto destination = i < text_.size() && text_[i] == '<' ? angle_destination(i, link.destination)
                                                                  : plain_destination(i, link.destination);
    if (!destination) return std::nullopt;
    i = *destination;
    // A title counts only after white space: in ![a](<b>"t") the quote stands where ")" is
    // expected, and the link is rejected.
    const std::size_t after_space = skip_space(i);
    if (after_space > i && after_space < text_.size() &&
        (text_[after_space] == '"' || text_[after_space] == '\'' || text_[after_space] == '(')) {
      const auto title_end = title(after_space);
      if (!title_end) return std::nullopt;
      i = skip_space(*title_end);
    } else {
      i = after_space;
    }
    if (i >= text_.size() || text_[i] != ')') return std::nullopt;
    if (!is_valid_utf8(link.destination)) return std::nullopt;
    link.end = i + 1;
    return link;
  }

 private:
  std::size_t skip_space(std::size_t i) const {
    while (i < text_.size() && is_link_space(text_[i])) ++i;
    return i;
  }

  std::optional<std::size_t> closing_bracket(std::size_t i) const {
    int depth = 0;
    while (i < text_.size()) {
      const char c = text_[i];
      if (c == '\\') {
        // Skips the escaped character unseen, so "\]" doesn't close the alt text. A final
        // backslash moves `i` past the end, which the loop condition allows for.
        i += 2;
      } else if (c == '`') {
        i = skip_backticks(text_, i);
      } else if (c == '[') {
        ++depth;
        ++i;
      } else if (c == ']') {
        // Only a "]" without a partner closes: "a [b] c" is one alt text.
        if (depth == 0) return i;
        --depth;
        ++i;
      } else {
        ++i;
      }
    }
    return std::nullopt;
  }

  std::optional<std::size_t> angle_destination(std::size_t i, std::string& out) const {
    for (++i; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '>') return i + 1;
      // An angle destination may contain spaces but must end on its own line, and a "<" inside it
      // has to be escaped.
      if (c == '\n' || c == '<') return std::nullopt;
      // Steps onto the escaped character, so "\>" adds ">" without ending the destination. Before
      // anything but punctuation the backslash itself is kept.
      if (c == '\\' && i + 1 < text_.size() && is_ascii_punctuation(text_[i + 1])) ++i;
      out += text_[i];
    }
    return std::nullopt;
  }

  // Doesn't fail by itself: it stops at a space, a control character or an unpaired ")", and the
  // caller checks what follows. The destination may be empty, as in "![a]()".
  std::optional<std::size_t> plain_destination(std::size_t i, std::string& out) const {
    int depth = 0;
    for (; i < text_.size(); ++i) {
      const char c = text_[i];
      const auto byte = static_cast<unsigned char>(c);
      if (c == ' ' || byte < 32 || byte == 127) break;
      if (c == '(') ++depth;
      if (c == ')') {
        // Paired parentheses belong to the destination, so ![x](a(b)) gives "a(b)" and the last
        // ")" closes the link.
        if (depth == 0) break;
        --depth;
      }
      if (c == '\\' && i + 1 < text_.size() && is_ascii_punctuation(text_[i + 1])) ++i;
      out += text_[i];
    }
    return i;
  }

  std::optional<std::size_t> title(std::size_t i) const {
    // A title opened by "(" ends at ")", the others at the same quote that opened them.
    const char close = text_[i] == '(' ? ')' : text_[i];
    for (++i; i < text_.size(); ++i) {
      if (text_[i] == '\\') {
        ++i;
      } else if (text_[i] == close) {
        return i + 1;
      }
    }
    return std::nullopt;
  }

  std::string_view text_;
};

}  // namespace

std::string mask_fenced_code(std::string_view text) {
  std::string out(text);
  bool open = false;
  char fence_char = 0;
  std::size_t fence_length = 0;
  for (std::size_t line_start = 0; line_start < text.size();) {
    std::size_t line_end = text.find('\n', line_start);
    line_end = line_end == std::string_view::npos ? text.size() : line_end + 1;
    const std::string_view line = text.substr(line_start, line_end - line_start);
    const std::size_t indent = leading_spaces(line);
    // Taken before the line is examined, so a closing fence line is still blanked although it
    // clears `open`. A fence that is never closed blanks everything to the end.
    bool blank_out = open;
    // A line indented by four or more spaces neither opens nor closes a fence.
    if (indent <= 3) {
      const char c = indent < line.size() ? line[indent] : '\0';
      const std::size_t run = (c == '`' || c == '~') ? run_of(line, indent, c) : 0;
      if (!open && run >= 3) {
        open = true;
        fence_char = c;
        fence_length = run;
        blank_out = true;
      } else if (open && c == fence_char && run >= fence_length && only_white_space(line.substr(indent + run))) {
        // Needs the opening character, a run at least as long and only white space after it: "```"
        // doesn't close "````", and "``` x" stays inside the block.
        open = false;
      }
    }
    if (blank_out)
      for (std::size_t i = line_start; i < line_end; ++i)
        if (out[i] != '\r' && out[i] != '\n') out[i] = ' ';
    line_start = line_end;
  }
  return out;
}

std::vector<ImageLink> image_links_in_text(std::string_view text) {
  const std::string masked = mask_fenced_code(text);
  const std::string_view view = masked;
  LinkReader reader(view);
  std::vector<ImageLink> links;
  for (std::size_t i = 0; i < view.size();) {
    const char c = view[i];
    if (c == '\\') {
      // An escaped "!" or backtick starts nothing.
      i += 2;
    } else if (c == '`') {
      i = skip_backticks(view, i);
    } else if (c == '!' && i + 1 < view.size() && view[i + 1] == '[') {
      if (auto link = reader.read(i)) {
        i = link->end;
        links.push_back(std::move(*link));
      } else {
        // Passing only the "!" leaves inner links to be found: "![a ![b](c)" fails at the first
        // "![" but yields the second.
        ++i;
      }
    } else {
      ++i;
    }
  }
  return links;
}

}  // namespace vorin
