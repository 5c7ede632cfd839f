/*
 * Gives project files their ids and reads them back without rewriting the rest of the text.
 * Stamping uses the lenient split, so a document whose metadata does not read can still be
 * stamped.
 */
#include "core/documents/doc_id_stamp.hpp"

#include "core/documents/document.hpp"
#include "core/values/plain_value_yaml.hpp"
#include "platform/yaml/yaml_reader.hpp"

namespace vorin {

std::string stamp_doc_id(std::string_view text, std::string_view id) {
  FrontMatterSplit split = read_document_lenient(text);
  std::string out;
  out.reserve(text.size() + id.size() + 16);
  if (split.has_front_matter) {
    // split.yaml is a view into `text`, so its distance from the start is the offset just after
    // the opening fence. The bytes on both sides of the new line are copied unchanged.
    const std::size_t fence_end = static_cast<std::size_t>(split.yaml.data() - text.data());
    out += text.substr(0, fence_end);
    out += "id: ";
    out += id;
    out += split.eol;
    out += text.substr(fence_end);
    return out;
  }
  out += split.head;
  out += "---\nid: ";
  out += id;
  out += "\n---\n";
  out += split.body;
  return out;
}

std::optional<std::string> read_file_id(std::string_view path, std::string_view bytes) {
  if (path.ends_with(".md")) {
    auto parsed = read_document(bytes);
    if (!parsed.ok()) return std::nullopt;
    return parsed.value().meta.id;
  }
  auto node = read_yaml(bytes);
  // A YAML file whose root is a list or a scalar has no keys to search, so it counts as having no
  // id.
  if (!node.ok() || !node.value().is_mapping()) return std::nullopt;
  PlainValue value = plain_value_from_yaml(node.value());
  auto it = value.find("id");
  if (it == value.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace vorin
