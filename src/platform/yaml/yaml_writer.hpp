#pragma once
// The YAML writer: JSON values to YAML text with an indentation step of two
// spaces. Block form: mappings one key per line (nested mappings two spaces
// deeper), list items "- " at the key's own indentation, texts with line
// breaks as literal block scalars ("|-", "|", "|+"), single-line texts of
// more than 80 characters as folded block scalars (">-") broken at spaces.
// Flow form: everything on one line, never a block scalar.
//
// Mapping keys come in the order the value holds them: nlohmann::json keeps
// them in byte order, nlohmann::ordered_json in insertion order (for records
// whose keys have a declared order). Texts that are not UTF-8 are written
// with U+FFFD in place of the bad bytes.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace vorin {

// "key: value\n", or the key line and the nested lines, each prefixed by
// `indent` spaces (nested content deeper as above).
template <class Json>
std::string yaml_block_entry(std::string_view key, const Json& value, int indent = 0);

// Every entry of a mapping in block form; an empty mapping gives "{}" and a
// line break, a value that is not a mapping its flow form and a line break.
template <class Json>
std::string yaml_block_mapping(const Json& mapping, int indent = 0);

// The one-line flow form of a value: "[a, b]", "{id: a, name: B}", a scalar.
template <class Json>
std::string yaml_flow_value(const Json& value);

// "key: " and the flow form of the value, and a line break.
template <class Json>
std::string yaml_flow_entry(std::string_view key, const Json& value);

// A mapping key as written in a block mapping (plain or quoted).
std::string yaml_key_text(std::string_view key);

// The single-line scalar text of a JSON scalar: "null", "true", "12",
// "2.5", ".inf", or the text plain or quoted for the context.
template <class Json>
std::string yaml_scalar_text(const Json& scalar, bool flow);

extern template std::string yaml_block_entry<nlohmann::json>(std::string_view, const nlohmann::json&, int);
extern template std::string yaml_block_entry<nlohmann::ordered_json>(std::string_view, const nlohmann::ordered_json&,
                                                                     int);
extern template std::string yaml_block_mapping<nlohmann::json>(const nlohmann::json&, int);
extern template std::string yaml_block_mapping<nlohmann::ordered_json>(const nlohmann::ordered_json&, int);
extern template std::string yaml_flow_value<nlohmann::json>(const nlohmann::json&);
extern template std::string yaml_flow_value<nlohmann::ordered_json>(const nlohmann::ordered_json&);
extern template std::string yaml_flow_entry<nlohmann::json>(std::string_view, const nlohmann::json&);
extern template std::string yaml_flow_entry<nlohmann::ordered_json>(std::string_view, const nlohmann::ordered_json&);
extern template std::string yaml_scalar_text<nlohmann::json>(const nlohmann::json&, bool);
extern template std::string yaml_scalar_text<nlohmann::ordered_json>(const nlohmann::ordered_json&, bool);

}  // namespace vorin
