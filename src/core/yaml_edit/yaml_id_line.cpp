/*
 * Scans a text line by line for an unindented id key, without parsing the YAML.
 */
#include "core/yaml_edit/yaml_id_line.hpp"

namespace vorin {

bool yaml_has_id_line(std::string_view text) {
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (line.starts_with("id:") || line.starts_with("\"id\":") || line.starts_with("'id':")) return true;
    // Without this stop, npos + 1 would wrap to 0 and the last line would be scanned forever.
    if (nl == std::string_view::npos) break;
    text = text.substr(nl + 1);
  }
  return false;
}

}  // namespace vorin
