/*
 * Looks up kept front matter values and renders them as lines.
 */
#include "core/codex/codex_entry_lines.hpp"

#include "core/yaml_edit/yaml_entry_text.hpp"

namespace vorin {

// The pointer reaches into `meta.kept`, so it must not outlive `meta`.
const PlainValue* kept_key_value(const DocMeta& meta, std::string_view key) {
  auto it = meta.kept.find(std::string(key));
  return it == meta.kept.end() ? nullptr : &it->second;
}

std::string entry_key_line(std::string_view key, const PlainValue& value) {
  std::string text = yaml_entry_text(key, value);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace vorin
