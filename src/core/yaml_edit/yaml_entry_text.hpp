#pragma once
// Single entries of front matter and project file mappings as YAML text.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vorin {

// The YAML text of the mapping with this one entry, in block form, ending
// with a line break: "summary: Fire and ice\n", "aliases:\n- Bob\n- Robert\n",
// "notes: |-\n  a\n  b\n", a folded block for a long single-line text.
std::string yaml_entry_text(std::string_view key, const nlohmann::json& value);

// One indented mapping line without its line break: two spaces, the key,
// ": " and the value in flow form on one line, the braces of inline
// mappings padded ("  beat: { id: a, name: B }").
std::string yaml_item_line(std::string_view key, const nlohmann::json& value);
// The same for a value whose mappings keep their insertion order (records
// whose keys have a declared order).
std::string yaml_item_line_ordered(std::string_view key, const nlohmann::ordered_json& value);

}  // namespace vorin
