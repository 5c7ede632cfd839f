/*
 * Writes one key and its value as YAML text through the platform writer, either as a block entry
 * or as one indented flow line, the latter through a template shared by the key-sorting and the
 * order-keeping JSON type.
 */
#include "core/yaml_edit/yaml_entry_text.hpp"

#include "core/yaml_edit/pad_flow_braces.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace vorin {
namespace {

std::string_view trim_white(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

template <class Json>
std::string item_line(std::string_view key, const Json& value) {
  const std::string flow = yaml_flow_value(value);
  // The flow text loses white space and line breaks at its ends, so the caller can add a line end
  // of its own.
  return "  " + yaml_key_text(key) + ": " + pad_flow_braces(trim_white(flow));
}

}  // namespace

std::string yaml_entry_text(std::string_view key, const nlohmann::json& value) {
  return yaml_block_entry(key, value);
}

std::string yaml_item_line(std::string_view key, const nlohmann::json& value) { return item_line(key, value); }
std::string yaml_item_line_ordered(std::string_view key, const nlohmann::ordered_json& value) {
  return item_line(key, value);
}

}  // namespace vorin
