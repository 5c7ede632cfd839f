/*
 * Applies key edits to the lines of the front matter and, in parallel, to its parsed value, then
 * reads the edited text back and compares the two. Only when they agree is the new YAML set
 * between the unchanged text before and after it. Each edit works on the lines the previous one
 * left.
 */
#include "core/codex/entry_key_edit.hpp"

#include "core/documents/document.hpp"
#include "core/documents/front_matter_edit.hpp"
#include "core/documents/front_matter_key_span.hpp"
#include "core/values/plain_value.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_to_json.hpp"

namespace vorin {

namespace {

// The top-level mapping of a YAML text; an empty text is the empty mapping.
std::optional<PlainValue> read_mapping(std::string_view yaml) {
  auto node = read_yaml(yaml);
  if (!node.ok()) return std::nullopt;
  auto value = yaml_to_json(node.value());
  if (!value.ok()) return std::nullopt;
  // An empty text reads as null, which is told apart here from a list or scalar, for which there
  // is no mapping to edit.
  if (value.value().is_null()) return PlainValue::object();
  if (!value.value().is_object()) return std::nullopt;
  return std::move(value).value();
}

std::string without_final_breaks(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::optional<std::string> edit_entry_keys_in_place(std::string_view text, const std::vector<EntryKeyEdit>& edits) {
  FrontMatterSplit split = read_document_lenient(text);
  if (!split.has_front_matter) return std::nullopt;
  auto expected = read_mapping(split.yaml);
  if (!expected) return std::nullopt;

  YamlLines lines = cut_yaml_lines(split.yaml);
  for (const EntryKeyEdit& edit : edits) {
    std::optional<std::string> line;
    if (edit.line) {
      line = without_final_breaks(*edit.line);
      auto parsed = read_mapping(*line);
      // The new line is parsed by itself and has to hold the key it is meant for; otherwise the
      // whole edit is given up.
      if (!parsed || !parsed->contains(edit.key)) return std::nullopt;
      (*expected)[edit.key] = (*parsed)[edit.key];
    } else {
      expected->erase(edit.key);
    }
    auto edited = front_matter_key_span(lines, edit.key, line, kCodexKeyOrder, split.eol);
    if (!edited) return std::nullopt;
    lines = std::move(*edited);
  }

  std::string yaml = join_yaml_lines(lines);
  auto actual = read_mapping(yaml);
  if (!actual || *actual != *expected) return std::nullopt;

  // The pointer difference is a valid offset only because split.yaml is a view into `text`, not a
  // copy.
  const std::size_t yaml_start = static_cast<std::size_t>(split.yaml.data() - text.data());
  std::string out(text.substr(0, yaml_start));
  out += yaml;
  out += text.substr(yaml_start + split.yaml.size());
  return out;
}

}  // namespace vorin
