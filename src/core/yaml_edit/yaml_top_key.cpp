/*
 * Finds, inserts, replaces and removes top-level YAML keys by looking at how lines begin, without
 * parsing the text. yaml_set_top_key drives the other functions: it looks the key up, then either
 * asks insertion_line for a place or edits the one line found. Its checks come before its first
 * change, which is why a false return leaves the lines as they were.
 */
#include "core/yaml_edit/yaml_top_key.hpp"

namespace vorin {

bool is_top_key_line(std::string_view line, std::string_view key) {
  // The size check must come first: it guarantees a character after the key, which the colon test
  // then reads.
  if (line.size() < key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ':')
    return false;
  if (line.size() == key.size() + 1) return true;
  // "title:x" is no key line, because without a blank after the colon YAML reads it as one plain
  // text.
  char c = line[key.size() + 1];
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

TopKeyLine yaml_top_key_line(const YamlLines& lines, std::string_view key) {
  TopKeyLine result;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!is_top_key_line(lines[i], key)) continue;
    if (result.found == TopKeyLine::Found::None) {
      result = {TopKeyLine::Found::One, i};
    } else {
      result.found = TopKeyLine::Found::Several;
      break;
    }
  }
  return result;
}

std::size_t yaml_top_block_end(const YamlLines& lines, std::size_t key_line) {
  std::size_t e = key_line + 1;
  while (e < lines.size() && !lines[e].empty() && (lines[e][0] == ' ' || lines[e][0] == '\t')) ++e;
  return e;
}

void insert_lines(YamlLines& lines, std::string_view eol, std::size_t position,
                  std::span<const std::string> new_lines) {
  // Without this end the first new line would be glued to the text of an unfinished last line.
  if (position > 0 && (lines[position - 1].empty() || lines[position - 1].back() != '\n'))
    lines[position - 1] += eol;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position), new_lines.begin(),
               new_lines.end());
}

std::optional<std::size_t> insertion_line(const YamlLines& lines, std::string_view key,
                                          std::span<const std::string_view> order) {
  std::size_t at = order.size();
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == key) {
      at = i;
      break;
    }
  if (at == order.size()) return std::nullopt;
  // Walks backwards so that the nearest present key wins: with the order a, b, c and c missing, b
  // is tried before a. The step down comes before the lookup, so the key itself is not searched
  // again.
  while (at > 0) {
    --at;
    TopKeyLine found = yaml_top_key_line(lines, order[at]);
    if (found.found == TopKeyLine::Found::Several) return std::nullopt;
    if (found.found == TopKeyLine::Found::One) return yaml_top_block_end(lines, found.index);
  }
  return 0;
}

bool yaml_set_top_key(YamlLines& lines, std::string_view eol, std::string_view key,
                      const std::optional<std::string>& new_line,
                      std::span<const std::string_view> order) {
  TopKeyLine found = yaml_top_key_line(lines, key);
  if (found.found == TopKeyLine::Found::Several) return false;
  if (found.found == TopKeyLine::Found::None) {
    if (!new_line) return true;
    auto pos = insertion_line(lines, key, order);
    if (!pos) return false;
    std::string line = *new_line;
    line += eol;
    insert_lines(lines, eol, *pos, std::span<const std::string>(&line, 1));
    return true;
  }
  std::size_t s = found.index;
  if (yaml_top_block_end(lines, s) != s + 1) return false;
  std::string_view value = trim_white(line_text(lines[s]).substr(key.size() + 1));
  // The block check above does not cover this case: an empty line right after the "|" or ">" ends
  // the block there, although the text may go on below it.
  if (!value.empty() && (value[0] == '|' || value[0] == '>')) return false;
  if (!new_line) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(s));
    return true;
  }
  // The line keeps its own line end even where it differs from `eol`, which serves only a last
  // line that has none.
  std::string_view own_end = line_end_of(lines[s]);
  std::string replaced = *new_line;
  replaced += own_end.empty() ? eol : own_end;
  lines[s] = std::move(replaced);
  return true;
}

}  // namespace vorin
