#pragma once
// Bringing one node of the store up to date with its file, and the metadata
// view of a node. All of these run under the project lock.

#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "core/documents/document_records.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// Rebuilds the document record of the id from the file's bytes. Front matter
// that does not read, or a body that is not UTF-8, is no error: the record
// keeps its metadata and takes the body as found (invalid bytes replaced).
Status doc_load_bytes(ProjectState& state, std::string_view id, std::string_view path, std::string_view bytes);

// The record doc_load_bytes makes of the file's bytes (its body hashed and counted),
// needing no project state, so that it can be made while the file is written; none
// when the front matter does not read or the body is not UTF-8.
std::optional<DocRecord> doc_record_of_bytes(std::string_view path, std::string_view bytes);
// doc_load_bytes, with `record` made before by doc_record_of_bytes of the same bytes.
Status doc_load_record(ProjectState& state, std::string_view id, std::optional<DocRecord> record,
                       std::string_view bytes);

// Reads the node's file again: a document's text, or a folder's "_folder.yaml"
// (a missing folder file changes nothing; one that does not read is `format`).
Status node_reload(ProjectState& state, std::string_view id);

// The metadata the front end sees: the store's id, the display title, no kept keys.
DocMeta doc_meta_view(const StoredNode& node);

// `invalid` "<id> is a folder" for a folder.
Status require_document(const StoredNode& node);

// A failure that means another program holds the file.
bool is_busy_error(const AppError& error);

}  // namespace vorin
