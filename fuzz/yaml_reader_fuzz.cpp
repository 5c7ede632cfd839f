// Reading arbitrary bytes as YAML never crashes, hangs or leaks; whatever
// reads as a plain value is written and read back as the same value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"
#include "platform/yaml/yaml_writer.hpp"

namespace {

// NaN never equals itself, so a value holding one at any depth would fail the comparisons below
// even after a perfect round trip. Iterating a json object yields its values, so one loop serves
// arrays and objects alike.
bool holds_nan(const nlohmann::json& v) {
  if (v.is_number_float()) return std::isnan(v.get<double>());
  if (v.is_structured()) {
    for (const auto& item : v) {
      if (holds_nan(item)) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto node = vorin::read_yaml(text);
  if (!node.ok()) return 0;
  auto value = vorin::yaml_to_json(*node);
  if (!value.ok() || holds_nan(*value)) return 0;

  const std::string written = vorin::yaml_block_entry("k", *value);
  auto again = vorin::read_yaml(written);
  if (!again.ok()) __builtin_trap();
  auto back = vorin::yaml_to_json(*again);
  // The nested braces build an object, not an array: a list whose items are all pairs led by a
  // string becomes {"k": value}, the same one-key mapping the written entry should read back as.
  if (!back.ok() || *back != nlohmann::json{{"k", *value}}) __builtin_trap();

  const std::string flow = vorin::yaml_flow_entry("k", *value);
  auto flow_node = vorin::read_yaml(flow);
  if (!flow_node.ok()) __builtin_trap();
  auto flow_back = vorin::yaml_to_json(*flow_node);
  if (!flow_back.ok() || *flow_back != nlohmann::json{{"k", *value}}) __builtin_trap();
  return 0;
}
