/*
 * Looks fields up without throwing: `member` answers a reference into the node or to one shared
 * null, and the typed readers check the type before they convert.
 */
#include "core/pdf/pdf_json_fields.hpp"

namespace vorin {

using Json = nlohmann::json;

const Json& member(const Json& node, const char* key) {
  // Static, so the reference handed back for a missing field stays valid after the call.
  static const Json none;
  if (!node.is_object()) return none;
  auto found = node.find(key);
  return found == node.end() ? none : *found;
}
std::string text_of(const Json& node, const char* key) {
  const Json& value = member(node, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}
double number_of(const Json& node, const char* key, double fallback) {
  const Json& value = member(node, key);
  return value.is_number() ? value.get<double>() : fallback;
}
bool flag_of(const Json& node, const char* key) {
  const Json& value = member(node, key);
  return value.is_boolean() && value.get<bool>();
}

}  // namespace vorin
