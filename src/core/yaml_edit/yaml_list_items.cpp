/*
 * Takes a block list apart into items and the blank or comment lines between them, then builds the
 * lines of an edited list from both. The split binds each such line to the index of the item that
 * follows, and the writer looks up that index for every edit, so comments move with a reordered
 * item. An unchanged item is copied line by line, while a changed one becomes a single new line
 * that takes over the old trailing comment.
 */
#include "core/yaml_edit/yaml_list_items.hpp"

#include "core/yaml_edit/yaml_blocks.hpp"
#include "core/yaml_edit/yaml_trailing_comment.hpp"

namespace vorin {

std::optional<ListItems> split_list_items(const YamlLines& lines) {
  ListItems split;
  bool found = false;
  for (const std::string& line : lines) {
    if (is_blank_line(line) || is_comment_line(line)) continue;
    split.indent = leading_spaces(line);
    found = true;
    break;
  }
  if (!found) return std::nullopt;
  std::vector<std::string> pending;
  for (const std::string& line : lines) {
    if (is_blank_line(line) || is_comment_line(line)) {
      pending.push_back(line);
      continue;
    }
    const std::size_t spaces = leading_spaces(line);
    if (spaces == split.indent && is_yaml_item_start(line_text(line), split.indent)) {
      // items.size() is the index the new item gets two lines further down, so the waiting lines
      // are bound to it.
      for (std::string& loose : pending) split.loose.push_back({std::move(loose), split.items.size()});
      pending.clear();
      split.items.push_back({line});
      continue;
    }
    if (spaces <= split.indent || split.items.empty()) return std::nullopt;
    split.items.back().push_back(line);
  }
  for (std::string& loose : pending) split.loose.push_back({std::move(loose), std::nullopt});
  return split;
}

YamlLines write_yaml_list_items(const std::optional<ListItems>& split,
                                const std::vector<std::optional<std::string>>& old_ids,
                                const std::vector<ItemEdit>& edits, std::size_t indent, std::string_view eol) {
  // Places in old_ids serve as indexes into the split's items, which holds only when both have the
  // same length.
  const bool reuse = split && split->items.size() == old_ids.size();
  std::vector<LooseLine> loose = reuse ? split->loose : std::vector<LooseLine>{};
  YamlLines out;
  for (const ItemEdit& edit : edits) {
    // The item's own old place when the caller knows it (two items may give one id).
    std::optional<std::size_t> found;
    if (edit.old_index && *edit.old_index < old_ids.size()) found = edit.old_index;
    // Without a usable old place, the first old item with the same id is taken.
    for (std::size_t i = 0; !found && i < old_ids.size(); ++i) {
      if (old_ids[i] && *old_ids[i] == edit.id) found = i;
    }
    if (reuse && found) {
      for (auto it = loose.begin(); it != loose.end();) {
        if (it->before_item == found) {
          out.push_back(with_line_end(it->line, eol));
          // A line is erased once written, so two edits that find the same old item do not repeat
          // its comments.
          it = loose.erase(it);
        } else {
          ++it;
        }
      }
    }
    if (reuse && edit.unchanged && edit.old_index && *edit.old_index < split->items.size()) {
      for (const std::string& line : split->items[*edit.old_index]) out.push_back(with_line_end(line, eol));
      continue;
    }
    std::string comment;
    if (reuse && found) comment = std::string(yaml_trailing_comment(line_text(split->items[*found].front())));
    out.push_back(std::string(indent, ' ') + "- " + edit.text + comment + std::string(eol));
  }
  // What is left stood above items no edit found, or after the last item; it goes to the end so
  // that it is not lost.
  for (const LooseLine& line : loose) out.push_back(with_line_end(line.line, eol));
  return out;
}

}  // namespace vorin
