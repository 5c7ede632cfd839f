#pragma once
// Top-level keys of a YAML text, found line by line: the shared rule of every
// in-place editor (project file blocks, front matter keys, folder files).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

struct TopKeyLine {
  enum class Found { None, One, Several };
  Found found = Found::None;
  std::size_t index = 0;  // the line (the first one when Several)
};

// True when the line starts at column 0 with the key and a colon followed by the
// end of the line, a space, a tab, "\r" or "\n".
bool is_top_key_line(std::string_view line, std::string_view key);

TopKeyLine yaml_top_key_line(const YamlLines& lines, std::string_view key);

// The index just after the key's block: the key line and every following line
// that begins with a space or a tab (an empty line ends it).
std::size_t yaml_top_block_end(const YamlLines& lines, std::size_t key_line);

// Inserts `new_lines` before line `position`; when the line before it has no
// line end, `eol` is appended to it first.
void insert_lines(YamlLines& lines, std::string_view eol, std::size_t position,
                  std::span<const std::string> new_lines);

// Where a missing key goes: the end of the block of the nearest key before it in
// `order` that is present; 0 when none is; none when the key is not in `order`
// or a preceding key is on several lines.
std::optional<std::size_t> insertion_line(const YamlLines& lines, std::string_view key,
                                          std::span<const std::string_view> order);

// Sets, inserts or removes one single-line top-level key. Fails (false, lines
// untouched) when the key or a preceding key is on several lines, or the old
// value spans several lines or is a block scalar.
bool yaml_set_top_key(YamlLines& lines, std::string_view eol, std::string_view key,
                      const std::optional<std::string>& new_line,
                      std::span<const std::string_view> order);

}  // namespace vorin
