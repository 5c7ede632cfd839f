#pragma once
// Merging a record's freshly written YAML into the text a user may have edited:
// lines whose value did not change stay byte for byte (with the caller's line
// end), comments, blank lines, unmanaged keys and key order stay; only changed
// values are rewritten. None means the old text has a shape the merge does not
// understand, and the caller writes the whole file from its record.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/yaml_edit/yaml_lines.hpp"

namespace vorin {

// How the value under one key is merged.
struct MergeRule {
  std::string key;
  std::vector<std::string> managed;  // managed keys of the value (or of its items)
  std::vector<MergeRule> nested;     // entries for the value's own keys
  bool list_of_mappings = false;
};

// Managed keys are the keys the program writes: a managed key missing from the
// new text is deleted; an unmanaged key is always kept.
std::optional<YamlLines> yaml_merge_mapping(const YamlLines& old_lines, const YamlLines& new_lines,
                                            const std::vector<std::string>& managed,
                                            const std::vector<MergeRule>& rules,
                                            std::string_view eol);

// One item of a block sequence merged with its new text (the new item, with or
// without its "- " start).
std::optional<YamlLines> yaml_merge_item(const YamlLines& old_item, std::size_t item_indent,
                                         std::string_view new_item_text,
                                         const std::vector<std::string>& managed,
                                         std::string_view eol);

// A one-line flow item ("- { ... }") extended with the old item's unmanaged
// entries (key, value in JSON notation) and its old trailing comment.
std::optional<std::string> yaml_extend_flow_item(
    std::string_view new_line, std::size_t item_indent,
    const std::vector<std::pair<std::string, std::string>>& unmanaged_entries,
    std::string_view trailing_comment, std::string_view eol);

}  // namespace vorin
