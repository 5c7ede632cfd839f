#pragma once
// The document operations of the open project: reading a document fresh from
// disk, saving a body against the hash the editor last saw, and keeping
// unsaved text in the recovery store.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/documents/doc_change.hpp"
#include "core/documents/document_records.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

Result<DocRead> doc_read(OpenProject& project, std::string_view id);

// `written` when the body is on disk (at once when it already was), `conflict`
// when the file changed since the editor's read (the disk version is kept in
// ".vorin/conflicts" and stays the document's text; the submitted body is
// kept in the recovery store), `busy` when another program holds the file.
Result<WriteResult> doc_write(OpenProject& project, std::string_view id, std::string_view body,
                              std::string_view base_hash);

// Nothing, or the `invalid` refusal of a document text of `size` bytes: larger than
// a document may be (kDocumentReadCap), it would not be read back as one.
Status check_document_size(std::string_view id, std::uint64_t size);

// What write_doc_body did: the document's change when its file was rewritten
// (none when the body on disk already equalled the new one), or, with
// `changed_outside`, nothing at all because another program had changed or
// removed the file since the body the new one was made from was read.
struct BodyWrite {
  std::optional<DocChange> change;
  bool changed_outside = false;
};

// Replaces a document's body, keeping its front matter as on disk, without a
// statistics row, and only while the file's body still has the content hash
// `base_hash` up to the moment of the replacement: a file another program
// changed or removed is left as that program made it (the store takes it in).
Result<BodyWrite> write_doc_body(ProjectState& state, std::string_view id, std::string_view body,
                                 std::string_view base_hash);

// One document's new body for write_doc_bodies, made from the body with content
// hash `base_hash`.
struct BodyEdit {
  std::string id;
  std::string body;
  std::string base_hash;
};

// write_doc_body of each edit, the files written together (project_files_put_batch):
// one answer per edit, in their order. On a failure the documents already written
// are taken into the store before the error is answered.
Result<std::vector<BodyWrite>> write_doc_bodies(ProjectState& state, std::span<const BodyEdit> edits);

// Succeeds when the body in the document's file still has the content hash
// `base_hash`: a missing file is `not_found`, another body `conflict`, both
// with the id.
Status check_body_base_hash(ProjectState& state, std::string_view id, std::string_view base_hash);

// Keeps the body in ".vorin/recovery"; the id need not name a node.
Result<std::string> recovery_save(OpenProject& project, std::string_view id, std::string_view title,
                                  std::string_view body);

// False while a rescan is pending.
bool project_ready(OpenProject& project);

}  // namespace vorin
