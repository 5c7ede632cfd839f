#pragma once
// Plain values to and from YAML: reading a value tree with the core-schema
// resolver, and writing values in the forms the project's files use.

#include <string>
#include <string_view>

#include "core/values/plain_value.hpp"
#include "platform/yaml/yaml_node.hpp"

namespace vorin {

// Scalars by the core schema; a mapping's keys by their text (a later
// repeated key replaces the earlier one).
PlainValue plain_value_from_yaml(const YamlNode& node);

// A text as one YAML scalar: plain where a plain scalar reads back as the same
// text, else double-quoted. In flow context the flow indicators also need quotes.
std::string yaml_text_scalar(std::string_view text, bool flow = false);

// A value on one line: scalars as scalars, lists "[a, b]", maps "{k: v}".
std::string yaml_flow_text(const PlainValue& value);

// "key: value" on one line, the value in flow form.
std::string yaml_flow_entry(std::string_view key, const PlainValue& value);

// A block entry at `indent` spaces: scalars plain, lists as block sequences,
// maps as block mappings (empty ones as "[]" and "{}"); each line ends with "\n".
void append_yaml_block_entry(std::string& out, std::string_view key, const PlainValue& value,
                             std::size_t indent);

// The same value for the writers that keep key order; numbers keep their kind
// and a NaN or an infinity stays one (a copy through JSON text makes them null).
nlohmann::ordered_json ordered_plain_value(const PlainValue& value);

// A value in JSON notation (for extending flow items).
std::string plain_value_json_text(const PlainValue& value);

}  // namespace vorin
