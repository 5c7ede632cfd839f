#pragma once
// Reading a document: its front matter as DocMeta and its body; rendering a
// whole front matter.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/documents/doc_meta.hpp"
#include "core/documents/front_matter_split.hpp"
#include "platform/yaml/yaml_error.hpp"

namespace vorin {

struct ParsedDocument {
  FrontMatterSplit split;
  DocMeta meta;
};

// Fails with the reader's error when the front matter does not read as DocMeta;
// a fenced block that is a scalar or a list counts as no front matter at all.
Result<ParsedDocument, YamlError> read_document(std::string_view text);

// read_document's answer when the quick front matter reader takes the front
// matter (doc_meta_fast_read.hpp); none when it needs the full YAML reader.
std::optional<ParsedDocument> read_document_quickly(std::string_view text);

// The split of read_document when it reads, else the plain split.
FrontMatterSplit read_document_lenient(std::string_view text);

// "---\n", the record's canonical YAML, "---\n".
std::string render_front_matter(const DocMeta& meta);

}  // namespace vorin
