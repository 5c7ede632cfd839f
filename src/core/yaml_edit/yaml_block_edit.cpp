/*
 * Edits one top-level key of a YAML text by lines instead of parsing and writing the whole file.
 * edit_project_yaml_block finds the key's block, passes its lines to a step and puts the step's
 * answer in their place. The functions that make steps move the wanted values into a closure,
 * which then chooses between old text and new text. For lists, that choice is made item by item in
 * write_yaml_list_items, from the old items, the old ids and the edits.
 */
#include "core/yaml_edit/yaml_block_edit.hpp"

#include <nlohmann/json.hpp>

#include "base/utf8.hpp"
#include "core/yaml_edit/pad_flow_braces.hpp"
#include "core/yaml_edit/yaml_top_key.hpp"
#include "core/yaml_edit/yaml_trailing_comment.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {
namespace {

// Strips line ends as well as blanks, so that callers can put the text inside a longer line and
// add the file's own line end.
std::string trim_end_white(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

// JSON's string form is YAML's double-quoted form.
std::string double_quoted(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

// A text with a single quote, such as it's, is written as "it's" in double quotes; everything else
// is left to the YAML writer.
std::string flow_item_value(const PlainValue& value) {
  if (value.is_string() && value.get_ref<const std::string&>().find('\'') != std::string::npos)
    return double_quoted(value.get_ref<const std::string&>());
  return trim_end_white(yaml_flow_value(value));
}

}  // namespace

std::optional<std::string> edit_project_yaml_block(std::string_view bytes, std::string_view key,
                                                   std::span<const std::string_view> after_keys,
                                                   const YamlBlockStep& step) {
  if (!is_valid_utf8(bytes)) return std::nullopt;
  YamlLines lines = cut_yaml_lines(bytes);
  const std::string eol(file_line_end(bytes));
  const TopKeyLine found = yaml_top_key_line(lines, key);
  // With the key standing twice it is unclear which block is meant, so nothing is edited.
  if (found.found == TopKeyLine::Found::Several) return std::nullopt;
  if (found.found == TopKeyLine::Found::One) {
    // The end is exclusive: the block is the lines from found.index up to, but not including, end.
    const std::size_t end = yaml_top_block_end(lines, found.index);
    const YamlLines rest(lines.begin() + static_cast<std::ptrdiff_t>(found.index) + 1,
                         lines.begin() + static_cast<std::ptrdiff_t>(end));
    const std::string_view key_line = line_text(lines[found.index]);
    // Skips the key and its colon before looking for the comment. The min keeps substr from
    // throwing when the line is shorter than that.
    const std::string comment(yaml_trailing_comment(key_line.substr(std::min(key_line.size(), key.size() + 1))));
    std::optional<YamlLines> block = step(rest, comment, eol);
    // Erasing the whole block before inserting lets the new one have a different number of lines.
    // When the step gave none, the erase alone removes the key.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found.index),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
    if (block)
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(found.index), block->begin(), block->end());
    return join_yaml_lines(lines);
  }
  // For a missing key the step sees no old lines and no comment. If it gives none, there is
  // nothing to remove and the text is returned unchanged.
  std::optional<YamlLines> block = step({}, "", eol);
  if (!block) return std::string(bytes);
  std::size_t at = lines.size();
  // The order of after_keys is a preference: the first one standing exactly once decides the
  // place, and missing or repeated ones are passed over.
  for (std::string_view after : after_keys) {
    const TopKeyLine place = yaml_top_key_line(lines, after);
    if (place.found != TopKeyLine::Found::One) continue;
    at = yaml_top_block_end(lines, place.index);
    break;
  }
  insert_lines(lines, eol, at, *block);
  return join_yaml_lines(lines);
}

// The step owns its key and value, so it may outlive the caller's variables. The value is written
// afresh each time, and the old lines matter only for whether the comment is kept.
YamlBlockStep book_line_step(std::string key, std::optional<std::string> value) {
  return [key = std::move(key), value = std::move(value)](const YamlLines& rest, std::string_view comment,
                                                           std::string_view eol) -> std::optional<YamlLines> {
    if (!value) return std::nullopt;
    std::string line = key + ": " + yaml_text_scalar(*value);
    // A value that stood over several lines takes its key line's comment with it.
    if (rest.empty()) line += comment;
    line += eol;
    return YamlLines{std::move(line)};
  };
}

YamlBlockStep list_block_step(std::string key, std::vector<ItemEdit> edits,
                              std::vector<std::optional<std::string>> old_ids) {
  return [key = std::move(key), edits = std::move(edits), old_ids = std::move(old_ids)](
             const YamlLines& rest, std::string_view comment, std::string_view eol) -> std::optional<YamlLines> {
    if (edits.empty()) return std::nullopt;
    // When the old lines cannot be split into items, split is empty and the list is written at an
    // indent of 2; otherwise the old indent is kept.
    const std::optional<ListItems> split = split_list_items(rest);
    const std::size_t indent = split ? split->indent : 2;
    YamlLines out{key + ":" + std::string(comment) + std::string(eol)};
    for (std::string& line : write_yaml_list_items(split, old_ids, edits, indent, eol)) out.push_back(std::move(line));
    return out;
  };
}

// With a null old_block, the list is written new, without leading lines or comment. Otherwise
// old_block->lines must hold at least the key line, as its first element is read unchecked.
YamlLines rewrite_plot_lines(std::string_view key, const YamlBlock* old_block,
                             const std::vector<std::optional<std::string>>& old_ids,
                             const std::vector<ItemEdit>& edits, std::size_t indent, std::string_view eol) {
  YamlLines out;
  std::string comment;
  std::optional<ListItems> split;
  if (old_block) {
    for (const std::string& line : old_block->leading) out.push_back(with_line_end(line, eol));
    const std::string_view first = line_text(old_block->lines.front());
    // The nested key line starts with its indent, so that is skipped too: for "  beats: # x" with
    // indent 2, the search starts after 2 + 5 + 1 = 8 characters.
    comment = std::string(yaml_trailing_comment(first.substr(std::min(first.size(), indent + key.size() + 1))));
    split = split_list_items(YamlLines(old_block->lines.begin() + 1, old_block->lines.end()));
  }
  out.push_back(std::string(indent, ' ') + std::string(key) + ":" + comment + std::string(eol));
  // New items go two spaces deeper than their key, so a key at 2 gives items at 4; old items keep
  // the indent they had.
  const std::size_t item_indent = split ? split->indent : indent + 2;
  for (std::string& line : write_yaml_list_items(split, old_ids, edits, item_indent, eol)) out.push_back(std::move(line));
  return out;
}

// Rebuilds the block in a fixed order: structure, beats, columns, the other old child blocks, then
// entries that had no block. Text comes from the old lines where they can be reused, and from the
// values in the edit where they cannot.
YamlBlockStep plot_block_step(PlotBlockEdit edit) {
  return [edit = std::move(edit)](const YamlLines& rest, std::string_view comment,
                                  std::string_view eol) -> std::optional<YamlLines> {
    const bool has_columns = !edit.column_edits.empty();
    // One of these four is enough to keep the key; custom_beats alone is not.
    if (!edit.structure && !has_columns && !edit.keep_beats && edit.other_entries.empty()) return std::nullopt;
    YamlBlocks split;
    // If the old lines cannot be split, split keeps its defaults and no old block is found, so
    // what follows is written from the values in the edit.
    if (auto blocks = split_yaml_blocks(rest)) split = std::move(*blocks);
    const std::string indent(split.indent, ' ');
    // Returns a pointer into split.blocks, which must therefore not change while the closure
    // builds its output. The first block with the key wins.
    auto block_of = [&](std::string_view key) -> const YamlBlock* {
      for (const YamlBlock& block : split.blocks)
        if (block.key == key) return &block;
      return nullptr;
    };
    // Gives the parsed old value, needed where the old text has no block for the key; null when
    // the old plot is missing, not a mapping or without the key.
    auto old_value = [&](std::string_view key) -> const PlainValue* {
      if (!edit.old_plot || !edit.old_plot->is_object()) return nullptr;
      auto it = edit.old_plot->find(std::string(key));
      return it == edit.old_plot->end() ? nullptr : &*it;
    };
    YamlLines out{"plot:" + std::string(comment) + std::string(eol)};
    auto copy = [&](const YamlLines& lines) {
      for (const std::string& line : lines) out.push_back(with_line_end(line, eol));
    };

    const YamlBlock* structure = block_of("structure");
    if (edit.structure) {
      if (structure) copy(structure->leading);
      const PlainValue* old = old_value("structure");
      // Only the old value is trimmed here, so edit.structure must come without outer white space
      // to match.
      const bool same = old && old->is_string() && trim_white(old->get_ref<const std::string&>()) == *edit.structure;
      // An unchanged one-line structure is copied as it stands, with its quoting and comment. A
      // changed value, or one over several lines, is written again as one entry.
      if (structure && structure->lines.size() == 1 && same) {
        copy(structure->lines);
      } else {
        std::string text = yaml_scalar_text(nlohmann::json(*edit.structure), false);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        out.push_back(indent + "structure: " + text + std::string(eol));
      }
    }
    constexpr std::string_view kBeatOrder[] = {"id", "name", "at", "end"};
    // Custom beats take priority over keep_beats. With neither set, no beats are written, and the
    // loop over the other blocks leaves the old ones out as well.
    if (edit.custom_beats) {
      copy(rewrite_plot_lines("beats", block_of("beats"), edit.old_beat_ids, edit.beat_edits, split.indent, eol));
    } else if (edit.keep_beats) {
      if (const YamlBlock* beats = block_of("beats")) {
        copy(beats->leading);
        // Kept beats are copied line by line when they have a block of their own. Without one, the
        // old parsed value supplies them: a list becomes one item per line, and another value
        // stays on the key line in flow form.
        copy(beats->lines);
      } else if (const PlainValue* old = old_value("beats"); old && old->is_array()) {
        std::vector<ItemEdit> items;
        // These items carry no old id and the old id list passed below is empty, so each is
        // written from the text made here.
        for (const PlainValue& item : *old) items.push_back(ItemEdit{false, std::nullopt, "", yaml_item_text(item, kBeatOrder)});
        copy(rewrite_plot_lines("beats", nullptr, {}, items, split.indent, eol));
      } else if (old) {
        out.push_back(indent + "beats: " + pad_flow_braces(trim_end_white(yaml_flow_value(*old))) + std::string(eol));
      }
    }
    if (has_columns)
      copy(rewrite_plot_lines("columns", block_of("columns"), edit.old_column_ids, edit.column_edits, split.indent, eol));
    for (const YamlBlock& block : split.blocks) {
      // These three were dealt with above; copying them here would bring back a removed one or
      // write a kept one twice.
      if (block.key == "structure" || block.key == "beats" || block.key == "columns") continue;
      copy(block.leading);
      copy(block.lines);
    }
    for (const auto& [key, value] : edit.other_entries) {
      // An entry whose block was copied above is skipped, or its key would stand twice. What
      // remains are entries without a block, as when the old mapping stood in flow form on the key
      // line.
      if (block_of(key)) continue;
      out.push_back(indent + yaml_key_text(key) + ": " + pad_flow_braces(trim_end_white(yaml_flow_value(value))) +
                    std::string(eol));
    }
    // Lines that stood above a removed structure or columns key are kept, but move below the
    // remaining entries.
    if (structure && !edit.structure) copy(structure->leading);
    if (const YamlBlock* columns = block_of("columns"); columns && !has_columns) copy(columns->leading);
    copy(split.trailing);
    return out;
  };
}

// Keys named in key_order come first and absent ones are skipped. With the order id, name, the
// mapping {color: c, id: a, name: B} gives "{ id: a, name: B, color: c }", and an empty mapping
// gives "{}".
std::string yaml_item_text(const PlainValue& value, std::span<const std::string_view> key_order) {
  if (!value.is_object()) return trim_end_white(yaml_flow_value(value));
  std::vector<std::string> parts;
  auto add = [&](const std::string& key, const PlainValue& v) {
    parts.push_back(yaml_key_text(key) + ": " + flow_item_value(v));
  };
  for (std::string_view key : key_order) {
    auto it = value.find(std::string(key));
    if (it != value.end()) add(std::string(key), *it);
  }
  // Adds the keys not yet written, in PlainValue's byte order; the inner loop keeps those of
  // key_order from appearing twice.
  for (auto it = value.begin(); it != value.end(); ++it) {
    bool ordered = false;
    for (std::string_view key : key_order) ordered = ordered || key == it.key();
    if (!ordered) add(it.key(), it.value());
  }
  std::string text = "{";
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
  text += "}";
  return pad_flow_braces(text);
}

// Tries the YAML writer's own form first unless the text holds a single quote. Trailing line ends
// are removed before the check, so a line break that is left lies inside the scalar and calls for
// the double-quoted form, where it is written as \n.
std::string yaml_text_scalar(std::string_view text) {
  if (text.find('\'') != std::string_view::npos) return double_quoted(text);
  std::string rendered = yaml_scalar_text(nlohmann::json(std::string(text)), false);
  while (!rendered.empty() && rendered.back() == '\n') rendered.pop_back();
  if (rendered.find('\n') != std::string::npos) return double_quoted(text);
  return rendered;
}

}  // namespace vorin
