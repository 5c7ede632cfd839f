#pragma once
// What the text merge needs to know about the values of YAML snippets: whether
// two snippets hold equal values, and the parts of a list item it matches on.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorin {

// The value of a YAML snippet in a canonical text form (equal values give equal
// texts); none when the snippet does not parse.
std::optional<std::string> yaml_snippet_canonical(std::string_view text);

struct MergeItemValue {
  bool is_mapping = false;
  std::optional<std::string> name;     // the item's `name` when it is text
  std::string canonical;               // the whole value
  std::string canonical_managed;       // a mapping with only its managed keys
  // The entries whose keys are not managed, in their order, values in JSON notation.
  std::vector<std::pair<std::string, std::string>> unmanaged_json;
};

// Reads one value (a list item's value, or a one-element sequence) of a snippet.
std::optional<MergeItemValue> yaml_merge_item_value(std::string_view text,
                                                    const std::vector<std::string>& managed,
                                                    bool is_sequence);

// The elements of a flow list written on one line; none when it is not a list.
std::optional<std::vector<MergeItemValue>> yaml_flow_list_items(
    std::string_view text, const std::vector<std::string>& managed);

}  // namespace vorin
