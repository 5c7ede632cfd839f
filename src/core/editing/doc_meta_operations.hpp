#pragma once
// Changing a document's or folder's metadata from the inspector.

#include <string_view>

#include "base/result.hpp"
#include "core/documents/document_records.hpp"
#include "core/documents/meta_patch.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// Under the caller's lock: the patch applied in the node's file, the node
// reloaded, its metadata view answered.
Result<DocMeta> doc_set_meta_locked(ProjectState& state, std::string_view id, const MetaPatch& patch);

// doc_set_meta_locked in the frame of the document operations.
Result<DocMeta> doc_set_meta(OpenProject& project, std::string_view id, const MetaPatch& patch);

}  // namespace vorin
