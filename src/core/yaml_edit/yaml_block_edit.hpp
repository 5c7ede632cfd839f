#pragma once
// The in-place editor of one top-level key of the project file: the key's
// block is handed to an edit step and replaced by what it gives, every other
// line staying exactly as the writer left it. The caller reads the result back
// and rewrites the whole file when it does not read as meant.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/plain_value.hpp"
#include "core/yaml_edit/yaml_blocks.hpp"
#include "core/yaml_edit/yaml_lines.hpp"
#include "core/yaml_edit/yaml_list_items.hpp"

namespace vorin {

// Given the block's lines after the key line, the trailing comment of the key
// line and the file's line end: the new lines of the whole block (key line
// included, each ending with the line end), or none to remove the block.
using YamlBlockStep =
    std::function<std::optional<YamlLines>(const YamlLines& rest, std::string_view comment, std::string_view eol)>;

// The new file text; none when the bytes are not UTF-8 or the key line stands
// twice. A missing key's block goes after the block of the first of
// `after_keys` that stands once, else at the end of the file.
std::optional<std::string> edit_project_yaml_block(std::string_view bytes, std::string_view key,
                                                   std::span<const std::string_view> after_keys,
                                                   const YamlBlockStep& step);

// A one-line text value ("logline: New" and the key line's comment); none removes the key.
YamlBlockStep book_line_step(std::string key, std::optional<std::string> value);

// A list block: the key line with its comment, then the items written from
// `edits`, reusing the old text where it matches `old_ids`; an empty list removes the key.
YamlBlockStep list_block_step(std::string key, std::vector<ItemEdit> edits,
                              std::vector<std::optional<std::string>> old_ids);

// The lines of a list nested in a mapping block (`beats`, `columns` of
// `plot`): the old block's leading lines, the key line at `indent` keeping its
// comment, then the items, reusing the old text where it matches `old_ids`.
YamlLines rewrite_plot_lines(std::string_view key, const YamlBlock* old_block,
                             const std::vector<std::optional<std::string>>& old_ids,
                             const std::vector<ItemEdit>& edits, std::size_t indent, std::string_view eol);

// What the `plot` mapping is to hold.
struct PlotBlockEdit {
  std::optional<PlainValue> old_plot;     // the mapping as the project file held it
  std::optional<std::string> structure;  // the template id; none: no structure
  bool custom_beats = false;             // the structure is "custom": the beats below are written
  std::vector<ItemEdit> beat_edits;
  std::vector<std::optional<std::string>> old_beat_ids;
  bool keep_beats = false;  // the old `beats` stay as they are
  std::vector<ItemEdit> column_edits;
  std::vector<std::optional<std::string>> old_column_ids;
  // The old mapping's entries other than `structure`, `beats` and `columns`.
  std::vector<std::pair<std::string, PlainValue>> other_entries;
};

// The `plot` block: structure, beats, columns, then the other child blocks as
// they stood; none removes the key when nothing is left to hold.
YamlBlockStep plot_block_step(PlotBlockEdit edit);

// The one-line text of a list item: a mapping as a flow mapping with the keys
// of `key_order` first, the others after in key order, texts holding a single
// quote double-quoted, braces padded; any other value as the YAML writer writes it.
std::string yaml_item_text(const PlainValue& value, std::span<const std::string_view> key_order);

// A text as one YAML scalar: double-quoted when it holds a single quote or
// would not stay on one line, else as the YAML writer writes a text.
std::string yaml_text_scalar(std::string_view text);

}  // namespace vorin
