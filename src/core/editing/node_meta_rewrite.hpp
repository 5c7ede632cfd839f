#pragma once
// Changing a node's metadata inside its file: a document's front matter or a
// folder's "_folder.yaml", edited in place where possible (only the changed
// lines), else written whole and the fact logged. Runs under the project lock.

#include <functional>
#include <string_view>

#include "base/result.hpp"
#include "core/documents/document.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

// Applies `change` to a copy of the node's metadata as its file holds it and
// writes the file when the metadata changed (a missing folder
// file is made from the store and always written). Codex folders and the research
// folder have no metadata (`invalid`); a file that does not read is `format`.
Status rewrite_node_meta(ProjectState& state, std::string_view id, const std::function<void(DocMeta&)>& change);
// The same for a node whose file or folder has just moved to `path` (the store
// still names the old place).
Status rewrite_node_meta_at(ProjectState& state, std::string_view id, std::string_view path,
                            const std::function<void(DocMeta&)>& change);

// As rewrite_node_meta for a document, only while its file holds what `holds`
// accepts of it as read, up to the moment of the write: false, with nothing
// written, when it does not, when the file is gone, or when another program
// saved it at the last moment.
Result<bool> rewrite_doc_meta_if(ProjectState& state, std::string_view id,
                                 const std::function<bool(const ParsedDocument&)>& holds,
                                 const std::function<void(DocMeta&)>& change);

// The folder file a folder node would have: its metadata and child order.
FolderFile folder_file_from_store(const StoredNode& node);

}  // namespace vorin
