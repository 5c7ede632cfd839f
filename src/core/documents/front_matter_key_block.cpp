/*
 * Swaps or drops the whole block of one top-level key by cutting the front matter into lines,
 * erasing the block's range and joining the lines again. Replacing and removing share one helper
 * and differ only in whether a new line is passed. What lies before and after the YAML is copied
 * byte for byte.
 */
#include "core/documents/front_matter_key_block.hpp"

#include "base/utf8.hpp"
#include "core/documents/front_matter_split.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "core/yaml_edit/yaml_top_key.hpp"

namespace vorin {
namespace {

std::optional<std::string> edit_key_block(std::string_view text, std::string_view key,
                                          const std::optional<std::string_view>& new_line) {
  const FrontMatterSplit split = split_front_matter(text);
  if (!split.has_front_matter || !is_valid_utf8(split.yaml)) return std::nullopt;
  YamlLines lines = cut_yaml_lines(split.yaml);
  const TopKeyLine found = yaml_top_key_line(lines, key);
  if (found.found != TopKeyLine::Found::One) return std::nullopt;
  const auto first = lines.begin() + static_cast<std::ptrdiff_t>(found.index);
  const auto end = lines.begin() + static_cast<std::ptrdiff_t>(yaml_top_block_end(lines, found.index));
  // erase returns the position after the removed lines, so the new line lands where the block
  // began.
  const auto at = lines.erase(first, end);
  if (new_line) lines.insert(at, std::string(*new_line) + std::string(split.eol));

  // split.yaml is a slice of text, so the pointer difference is its byte offset in it.
  const std::size_t yaml_start = static_cast<std::size_t>(split.yaml.data() - text.data());
  std::string out(text.substr(0, yaml_start));
  out += join_yaml_lines(lines);
  out += text.substr(yaml_start + split.yaml.size());
  return out;
}

}  // namespace

std::optional<std::string> replace_front_matter_key_block(std::string_view text, std::string_view key,
                                                          std::string_view new_line) {
  return edit_key_block(text, key, new_line);
}

std::optional<std::string> remove_front_matter_key_block(std::string_view text, std::string_view key) {
  return edit_key_block(text, key, std::nullopt);
}

}  // namespace vorin
