#pragma once
// The YAML form of DocMeta: the front matter of a document and the metadata
// part of a folder file.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/documents/doc_meta.hpp"
#include "platform/yaml/yaml_error.hpp"
#include "platform/yaml/yaml_node.hpp"

namespace vorin {

// Reads the text between the fences; an empty text is the empty record.
Result<DocMeta, YamlError> read_doc_meta_yaml(std::string_view yaml);

// Reads the entries of one mapping (a folder file passes all but `order`).
Result<DocMeta, YamlError> read_doc_meta_entries(const std::vector<const YamlEntry*>& entries);

// Reads one scalar of a record as text: null gives none, a non-scalar an error.
Result<std::optional<std::string>, YamlError> yaml_optional_text(const YamlNode& value,
                                                                 std::string_view key);

// The canonical form: declared keys in order (absent ones left out), then the
// kept keys in key order; a block mapping ending with "\n" (empty for an empty record).
std::string write_doc_meta_yaml(const DocMeta& meta);

// The same appended to `out`.
void append_doc_meta_yaml(std::string& out, const DocMeta& meta);

// "duplicate field `key`" and the other record errors at a node.
YamlError yaml_record_error(std::string message, const YamlNode& at);

}  // namespace vorin
