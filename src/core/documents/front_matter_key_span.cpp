/*
 * Edits one top-level key in a copy of the lines, so the caller's lines stay as they were even
 * when the edit is refused. A missing key gets its place from the order list. A key that is
 * present is replaced or removed only if it fits on one line.
 */
#include "core/documents/front_matter_key_span.hpp"

#include "core/yaml_edit/yaml_top_key.hpp"

namespace vorin {

namespace {

std::size_t key_lines_end(const YamlLines& lines, std::size_t key_line) {
  std::size_t e = key_line + 1;
  while (e < lines.size() && !lines[e].empty() &&
         (lines[e][0] == ' ' || lines[e][0] == '\t' || lines[e][0] == '-'))
    ++e;
  return e;
}

std::optional<std::size_t> insertion_point(const YamlLines& lines, std::string_view key,
                                           std::span<const std::string_view> order) {
  std::size_t at = 0;
  while (at < order.size() && order[at] != key) ++at;
  if (at == order.size()) return std::nullopt;
  while (at > 0) {
    --at;
    TopKeyLine found = yaml_top_key_line(lines, order[at]);
    if (found.found == TopKeyLine::Found::Several) return std::nullopt;
    if (found.found == TopKeyLine::Found::One) return key_lines_end(lines, found.index);
  }
  return 0;
}

}  // namespace

std::optional<YamlLines> front_matter_key_span(const YamlLines& lines, std::string_view key,
                                               const std::optional<std::string>& new_line,
                                               std::span<const std::string_view> order, std::string_view eol) {
  TopKeyLine found = yaml_top_key_line(lines, key);
  if (found.found == TopKeyLine::Found::Several) return std::nullopt;
  YamlLines out = lines;
  if (found.found == TopKeyLine::Found::None) {
    if (!new_line) return out;
    auto at = insertion_point(lines, key, order);
    if (!at) return std::nullopt;
    std::string line = *new_line + std::string(eol);
    insert_lines(out, eol, *at, std::span<const std::string>(&line, 1));
    return out;
  }
  std::size_t s = found.index;
  if (key_lines_end(lines, s) != s + 1) return std::nullopt;
  // A blank line ends the count above, so `key: |` with a blank line under it passes as one line;
  // without this check its text would be left stranded below.
  std::string_view value = trim_white(line_text(lines[s]).substr(key.size() + 1));
  if (!value.empty() && (value[0] == '|' || value[0] == '>')) return std::nullopt;
  if (!new_line) {
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(s));
    return out;
  }
  // The line keeps its own line end; a last line that has none gets eol.
  std::string_view own_end = line_end_of(lines[s]);
  out[s] = *new_line + std::string(own_end.empty() ? eol : own_end);
  return out;
}

}  // namespace vorin
