/*
 * Splits a document into front matter and body and reads the metadata, trying the quick line
 * reader first and the full YAML reader when that gives none. The views in the result point into
 * the caller's text, which must outlive them.
 */
#include "core/documents/document.hpp"

#include "core/documents/doc_meta_fast_read.hpp"
#include "core/documents/doc_meta_yaml.hpp"
#include "platform/yaml/yaml_reader.hpp"
#include "platform/yaml/yaml_scalar.hpp"

namespace vorin {

std::optional<ParsedDocument> read_document_quickly(std::string_view text) {
  FrontMatterSplit split = split_front_matter(text);
  auto fast = read_doc_meta_fast(split.yaml);
  if (!fast) return std::nullopt;
  return ParsedDocument{split, std::move(*fast)};
}

Result<ParsedDocument, YamlError> read_document(std::string_view text) {
  if (auto quick = read_document_quickly(text)) return std::move(*quick);
  FrontMatterSplit split = split_front_matter(text);
  auto meta = read_doc_meta_yaml(split.yaml);
  if (meta.ok()) return ParsedDocument{split, std::move(meta).value()};
  // From here on the read has failed, and the rest decides whether the fenced block was metadata
  // at all. Broken YAML, a null or a mapping keeps the error; "---\n- a\n---\n" is a list, so the
  // whole text becomes body with an empty record.
  if (!split.has_front_matter) return std::move(meta).error();
  auto plain = read_yaml(split.yaml);
  if (!plain.ok()) return std::move(meta).error();
  const YamlNode& node = plain.value();
  bool null = node.is_scalar() && resolve_scalar(node).type == YamlScalarType::Null;
  if (null || node.is_mapping()) return std::move(meta).error();
  return ParsedDocument{split_without_front_matter(text), DocMeta{}};
}

FrontMatterSplit read_document_lenient(std::string_view text) {
  auto parsed = read_document(text);
  if (parsed.ok()) return parsed.value().split;
  return split_front_matter(text);
}

std::string render_front_matter(const DocMeta& meta) {
  std::string out = "---\n";
  append_doc_meta_yaml(out, meta);
  out += "---\n";
  return out;
}

}  // namespace vorin
