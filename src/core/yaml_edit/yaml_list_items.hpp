#pragma once
// A block sequence of the project file split into its items, and written back
// from a new list of items: unchanged items keep their old text, comment lines
// travel with the item below them, even when the items are reordered.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

// A blank or comment line between items, bound to the item that follows it.
struct LooseLine {
  std::string line;
  std::optional<std::size_t> before_item;  // none: no item follows
};

struct ListItems {
  std::vector<YamlLines> items;
  std::vector<LooseLine> loose;
  std::size_t indent = 0;
};

// None when no line holds content, when a content line is not deeper than the
// items without starting one, or when content comes before the first item.
std::optional<ListItems> split_list_items(const YamlLines& lines);

// One item of the new list.
struct ItemEdit {
  bool unchanged = false;                // the old text may be copied
  std::optional<std::size_t> old_index;  // the item of the same id in the old list
  std::string id;
  std::string text;  // one line, without "- ", indentation or line end
};

// The item lines of the new list, each ending with `eol`. Old text is used
// only when the split holds as many items as `old_ids`.
YamlLines write_yaml_list_items(const std::optional<ListItems>& split,
                                const std::vector<std::optional<std::string>>& old_ids,
                                const std::vector<ItemEdit>& edits, std::size_t indent, std::string_view eol);

}  // namespace vorin
