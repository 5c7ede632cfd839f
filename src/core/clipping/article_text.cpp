/*
 * Cleans and measures the Markdown of an article. Two patterns share replace_all: one reduces
 * script links to their text, the other takes link targets out before counting. unescape_markdown
 * goes line by line, copies fenced blocks unchanged and hands other lines to unescape_line, where
 * drops_backslash decides on each escape from the next character and the output so far.
 */
#include "core/clipping/article_text.hpp"

#include <string_view>

#include "base/utf8.hpp"
#include "core/research/front_matter_block.hpp"
#include "platform/regex/regex.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/url/url.hpp"

namespace vorin {
namespace {

constexpr std::size_t kOptionalTextLimit = 200;

const Regex& script_link_pattern() {
  // Group 1 is the link text, which drop_script_links keeps: "[go]( JavaScript:run)" becomes "go".
  static const Regex pattern =
      fixed_regex(R"(\[([^\]]*)\]\(\s*(?:javascript|vbscript|data):[^)]*\))", {.case_insensitive = true});
  return pattern;
}

const Regex& link_target_pattern() {
  static const Regex pattern = fixed_regex(R"(\]\([^)]*\))");
  return pattern;
}

// `text` with every match of `pattern` replaced by what `replacement` makes of it.
template <class Replace>
std::string replace_all(std::string_view text, const Regex& pattern, Replace replacement) {
  // search_valid is given well-formed UTF-8. All offsets count in this copy and may differ from
  // those in `text`, so the replacement gets the copy too.
  const std::string valid = lossy_utf8(text);
  std::string out;
  std::size_t copied = 0;
  std::size_t from = 0;
  while (from <= valid.size()) {
    auto match = pattern.search_valid(valid, from);
    if (!match) break;
    out.append(valid, copied, match->start() - copied);
    out += replacement(valid, *match);
    copied = match->end();
    // After an empty match the search moves on by one byte, or it would find the same place
    // forever.
    from = match->end() > match->start() ? match->end() : match->end() + 1;
  }
  out.append(valid, copied, std::string::npos);
  return out;
}

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool is_fence_line(std::string_view line) {
  std::size_t lead = 0;
  while (lead < line.size() && is_ascii_space(line[lead])) ++lead;
  return line.substr(lead).starts_with("```");
}

// Whether a backslash before `c` (followed by `next`, 0 when none) is dropped, given what this line holds so far.
bool drops_backslash(char c, char next, bool has_next, std::string_view written) {
  std::size_t lead = 0;
  while (lead < written.size() && is_ascii_space(written[lead])) ++lead;
  const std::string_view content = written.substr(lead);
  switch (c) {
    case '!':
      // "\!" followed by "[" keeps its backslash, since plain "![" would begin a picture.
      return !(has_next && next == '[');
    case '"':
    case '(':
    case ')':
      return true;
    case '#':
    case '+':
      // At the start of a line these would begin a heading or a list, so "\# a" stays, while "C\#"
      // becomes "C#".
      return !content.empty();
    case '.': {
      if (content.empty()) return true;
      for (char d : content) {
        if (d < '0' || d > '9') return true;
      }
      // Only digits stand before the dot here. "3\.5" becomes "3.5", but "1985\. It" keeps its
      // backslash, as does a number whose dot ends the line: both would read as a list item.
      return has_next && !is_ascii_space(next);
    }
    default:
      return false;
  }
}

std::string unescape_line(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  bool in_code = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '`') {
      in_code = !in_code;
      out += c;
      continue;
    }
    // A backslash right before the line end is a hard line break in Markdown, not an escape, so it
    // is copied as it stands.
    if (c == '\\' && !in_code && i + 1 < line.size() && line[i + 1] != '\n') {
      const char escaped = line[i + 1];
      const bool has_next = i + 2 < line.size() && line[i + 2] != '\n';
      const char next = has_next ? line[i + 2] : '\0';
      // `out` holds the line as already unescaped, so the decision sees the text that the reader
      // of the note will see.
      if (drops_backslash(escaped, next, has_next, out)) {
        out += escaped;
        ++i;
        continue;
      }
      // The backslash stays; the character after it is then an ordinary one (an
      // escaped backslash escapes nothing further, a backtick still opens or closes a span).
      out += c;
      out += escaped;
      if (escaped == '`') in_code = !in_code;
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

std::string drop_script_links(std::string_view markdown) {
  return replace_all(markdown, script_link_pattern(), [](const std::string& text, const RegexMatch& match) {
    return text.substr(match.groups[1].start, match.groups[1].end - match.groups[1].start);
  });
}

std::string unescape_markdown(std::string_view markdown) {
  std::string out;
  out.reserve(markdown.size());
  bool in_fence = false;
  std::size_t start = 0;
  while (start < markdown.size()) {
    std::size_t end = markdown.find('\n', start);
    // Each piece keeps its line feed, so the pieces joined together give back the line structure
    // unchanged.
    end = end == std::string_view::npos ? markdown.size() : end + 1;
    const std::string_view line = markdown.substr(start, end - start);
    if (is_fence_line(line)) {
      // The same test opens and closes a block. A fence that is never closed leaves the rest of
      // the text as it is.
      in_fence = !in_fence;
      out += line;
    } else if (in_fence) {
      out += line;
    } else {
      out += unescape_line(line);
    }
    start = end;
  }
  return out;
}

std::string normalize_line_ends(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // The line feed of a CR LF pair is skipped because the CR has already written one:
      // "a\r\nb\rc" gives three lines.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // Added even to empty text, so the result is never empty.
  out += '\n';
  return out;
}

std::size_t counted_article_chars(std::string_view markdown) {
  // The "]" put back is itself not counted below, so "[Read more](/a/b)" counts 8 characters.
  const std::string bare = replace_all(markdown, link_target_pattern(),
                                       [](const std::string&, const RegexMatch&) { return std::string("]"); });
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < bare.size();) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(bare, pos, c);
    // A length of 0 still moves on one byte, which keeps the loop from standing still.
    pos += length == 0 ? 1 : length;
    if (is_white_space(c)) continue;
    // The range test must come before the cast: U+012A cut down to one byte would be "*" and go
    // uncounted.
    if (c < 0x80 && std::string_view("\\`#*_[]!>-|").find(static_cast<char>(c)) != std::string_view::npos) continue;
    ++count;
  }
  return count;
}

std::optional<std::string> clean_optional_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string squashed = squash_spaces_limit(*text, kOptionalTextLimit);
  if (squashed.empty()) return std::nullopt;
  return squashed;
}

std::string url_host_or_empty(std::string_view address) {
  const auto url = parse_url(address);
  return url ? url_host_text(*url) : std::string();
}

}  // namespace vorin
