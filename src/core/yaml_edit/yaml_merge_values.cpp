/*
 * Turns YAML snippets into values the merge can compare: a snippet is parsed, converted to a plain
 * value and printed as JSON text, so that comparing values becomes comparing strings. List items
 * are also split by key, the managed ones into one comparable text and the others into separate
 * pairs. Those pairs first follow the converted value's own order and are then put back into the
 * order of the text. A snippet that does not parse gives none.
 */
#include "core/yaml_edit/yaml_merge_values.hpp"

#include <algorithm>

#include "core/values/plain_value_yaml.hpp"
#include "platform/yaml/yaml_reader.hpp"

namespace vorin {
namespace {

std::string canonical(const PlainValue& v) { return plain_value_json_text(v); }

// With `name` managed, {name: A, x: 1} gives a managed text holding only `name` and one unmanaged
// pair for `x`. A value that is no mapping leaves both parts empty, so only `canonical` describes
// it.
MergeItemValue item_value(const PlainValue& v, const std::vector<std::string>& managed) {
  MergeItemValue out;
  out.is_mapping = v.is_object();
  out.canonical = canonical(v);
  if (out.is_mapping) {
    if (auto it = v.find("name"); it != v.end() && it->is_string()) out.name = it->get<std::string>();
    PlainValue only_managed = PlainValue::object();
    for (const auto& [k, item] : v.items()) {
      if (std::find(managed.begin(), managed.end(), k) != managed.end())
        only_managed[k] = item;
      else
        out.unmanaged_json.emplace_back(k, plain_value_json_text(item));
    }
    out.canonical_managed = canonical(only_managed);
  }
  return out;
}

// Unmanaged entries in their order in the text (a parsed map sorts its keys).
void order_unmanaged(MergeItemValue& item, const YamlNode& node) {
  if (!node.is_mapping()) return;
  std::vector<std::pair<std::string, std::string>> ordered;
  // The outer loop runs over the parsed node because its entries give the order; a key that occurs
  // twice is taken once, at its first place.
  for (const auto& e : node.entries)
    for (const auto& u : item.unmanaged_json)
      if (e.key.is_scalar() && e.key.text == u.first &&
          std::none_of(ordered.begin(), ordered.end(), [&](const auto& o) { return o.first == u.first; }))
        ordered.push_back(u);
  item.unmanaged_json = std::move(ordered);
}

}  // namespace

std::optional<std::string> yaml_snippet_canonical(std::string_view text) {
  auto node = read_yaml(text);
  if (!node.ok()) return std::nullopt;
  return canonical(plain_value_from_yaml(node.value()));
}

std::optional<MergeItemValue> yaml_merge_item_value(std::string_view text,
                                                    const std::vector<std::string>& managed,
                                                    bool is_sequence) {
  auto node = read_yaml(text);
  if (!node.ok()) return std::nullopt;
  const YamlNode* value = &node.value();
  if (is_sequence) {
    // Exactly one element is required: "- a" followed by "- b" gives none, so a second item is
    // never dropped unnoticed.
    if (!value->is_sequence() || value->items.size() != 1) return std::nullopt;
    value = &value->items.front();
  }
  MergeItemValue out = item_value(plain_value_from_yaml(*value), managed);
  order_unmanaged(out, *value);
  return out;
}

std::optional<std::vector<MergeItemValue>> yaml_flow_list_items(
    std::string_view text, const std::vector<std::string>& managed) {
  auto node = read_yaml(text);
  if (!node.ok() || !node.value().is_sequence()) return std::nullopt;
  std::vector<MergeItemValue> items;
  for (const auto& item : node.value().items) {
    items.push_back(item_value(plain_value_from_yaml(item), managed));
    order_unmanaged(items.back(), item);
  }
  return items;
}

}  // namespace vorin
