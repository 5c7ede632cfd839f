/*
 * Converts parsed YAML nodes to plain values, and renders plain values as YAML or JSON text.
 * Reading walks the node tree recursively, while the YAML forms are left to the platform writer.
 * The two directions meet in one place: a mapping key that is not a scalar is converted and then
 * written in flow form to serve as a text key.
 */
#include "core/values/plain_value_yaml.hpp"

#include <cstdint>

#include "platform/yaml/yaml_scalar_form.hpp"
#include "platform/yaml/yaml_to_json.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {

PlainValue plain_value_from_yaml(const YamlNode& node) {
  switch (node.kind) {
    case YamlKind::Scalar: return yaml_scalar_to_json(node);
    case YamlKind::Sequence: {
      PlainValue list = PlainValue::array();
      for (const auto& item : node.items) list.push_back(plain_value_from_yaml(item));
      return list;
    }
    case YamlKind::Mapping: {
      PlainValue map = PlainValue::object();
      // JSON objects need text keys, so a scalar key gives its text unresolved (1 becomes "1") and
      // a list or mapping key its flow text. Assignment through [] is what lets a later repeated
      // key win.
      for (const auto& e : node.entries)
        map[e.key.is_scalar() ? e.key.text : yaml_flow_text(plain_value_from_yaml(e.key))] =
            plain_value_from_yaml(e.value);
      return map;
    }
  }
  return PlainValue(nullptr);
}

std::string yaml_text_scalar(std::string_view text, bool flow) {
  return yaml_single_line_text(text, flow ? YamlContext::Flow : YamlContext::Block);
}

std::string yaml_flow_text(const PlainValue& value) { return yaml_flow_value(value); }

std::string yaml_flow_entry(std::string_view key, const PlainValue& value) {
  std::string out = yaml_key_text(key);
  out += ": ";
  out += yaml_flow_value(value);
  return out;
}

// Appends to the caller's buffer, so several entries can be collected in one string.
void append_yaml_block_entry(std::string& out, std::string_view key, const PlainValue& value,
                             std::size_t indent) {
  out += yaml_block_entry(key, value, static_cast<int>(indent));
}

// Rebuilds the value node by node instead of going through text. PlainValue iterates objects by
// key in byte order, so that is the order the result starts with.
nlohmann::ordered_json ordered_plain_value(const PlainValue& value) {
  switch (value.type()) {
    case PlainValue::value_t::object: {
      nlohmann::ordered_json out = nlohmann::ordered_json::object();
      for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = ordered_plain_value(it.value());
      return out;
    }
    case PlainValue::value_t::array: {
      nlohmann::ordered_json out = nlohmann::ordered_json::array();
      for (const PlainValue& item : value) out.push_back(ordered_plain_value(item));
      return out;
    }
    case PlainValue::value_t::string: return value.get<std::string>();
    case PlainValue::value_t::boolean: return value.get<bool>();
    // Each number kind is read with its own type: a large unsigned number would not fit the signed
    // one, and a double would lose digits beyond 2^53.
    case PlainValue::value_t::number_integer: return value.get<std::int64_t>();
    case PlainValue::value_t::number_unsigned: return value.get<std::uint64_t>();
    case PlainValue::value_t::number_float: return value.get<double>();
    // Binary and discarded values have no counterpart here and become null.
    case PlainValue::value_t::binary:
    case PlainValue::value_t::discarded:
    case PlainValue::value_t::null: break;
  }
  return nullptr;
}

std::string plain_value_json_text(const PlainValue& value) {
  // An indent of -1 gives compact text on one line. The replace handler puts U+FFFD for invalid
  // UTF-8, where the default handler would throw.
  return value.dump(-1, ' ', false, PlainValue::error_handler_t::replace);
}

}  // namespace vorin
