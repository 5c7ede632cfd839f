#pragma once
// Splits of YAML block text into its parts: a mapping into one block per key,
// a block sequence into its items. Both work on lines and give none for a shape
// they do not understand.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

struct YamlBlock {
  std::string key;
  YamlLines leading;  // blank and comment lines that stood before it
  YamlLines lines;    // the key line and its content lines
};

struct YamlBlocks {
  std::vector<YamlBlock> blocks;
  std::size_t indent = 2;  // leading spaces of the children
  YamlLines trailing;      // blank and comment lines after the last content line
};

std::optional<YamlBlocks> split_yaml_blocks(const YamlLines& lines);

struct YamlItems {
  YamlLines leading;             // blank and comment lines above the first item
  std::vector<YamlLines> items;  // each item's lines (blank and comment lines join the item)
  std::size_t indent = 0;        // leading spaces of the item starts
};

// True when the text after `indent` spaces is "-" alone or begins with "- ".
bool is_yaml_item_start(std::string_view line, std::size_t indent);

std::optional<YamlItems> split_yaml_items(const YamlLines& lines);

}  // namespace vorin
