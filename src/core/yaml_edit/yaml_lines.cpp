/*
 * Cuts a text into lines that keep their own ends, joins them again, and offers the small tests
 * and trims the editors need in between. The trims and line_text return views into their argument,
 * so that argument has to outlive the result. An editor that writes with one line end for the
 * whole file passes its lines through with_line_end, which also completes a last line that had
 * none.
 */
#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

YamlLines cut_yaml_lines(std::string_view text) {
  YamlLines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    // The line break stays with its line: "a\nb" gives "a\n" and "b", and an empty text gives no
    // lines.
    std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    lines.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string join_yaml_lines(const YamlLines& lines) {
  std::size_t total = 0;
  for (const auto& l : lines) total += l.size();
  std::string out;
  out.reserve(total);
  for (const auto& l : lines) out += l;
  return out;
}

std::string_view file_line_end(std::string_view text) {
  std::size_t nl = text.find('\n');
  // The test nl > 0 keeps a text that begins with "\n" from being read before its start.
  if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r') return "\r\n";
  return "\n";
}

std::string_view line_text(std::string_view line) {
  std::size_t n = line.size();
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) --n;
  return line.substr(0, n);
}

std::string_view line_end_of(std::string_view line) {
  return line.substr(line_text(line).size());
}

std::string with_line_end(std::string_view line, std::string_view eol) {
  std::string out(line_text(line));
  out += eol;
  return out;
}

// Tabs do not count, so a line indented by a tab has depth 0.
std::size_t leading_spaces(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

bool is_blank_line(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

bool is_comment_line(std::string_view line) {
  for (char c : line) {
    if (c == ' ' || c == '\t') continue;
    // A blank line stops here at its line end, or runs out of characters, and is no comment either
    // way.
    return c == '#';
  }
  return false;
}

std::string_view trim_blanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return text.substr(b, e - b);
}

std::string_view trim_white(std::string_view text) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t b = 0, e = text.size();
  while (b < e && ws(text[b])) ++b;
  while (e > b && ws(text[e - 1])) --e;
  return text.substr(b, e - b);
}

}  // namespace vorin
