#pragma once
// Writing an imported tree into the new project: one document file per
// document, one folder with its folder file per folder, each with a new id,
// and the picture placeholders of the bodies made links to "_assets/".

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/files/project_files.hpp"
#include "core/import/imported_tree.hpp"

namespace vorin {

// A file of the import not yet written: its project-relative path and bytes.
struct ImportPendingWrite {
  std::string rel;
  std::string bytes;
};

struct ImportWriteContext {
  ProjectFiles files;
  std::set<std::string> used_ids;
  std::vector<ImportPendingWrite> pending;
  std::size_t pending_bytes = 0;
};

// Writes `bytes` to the project-relative `rel`, recorded as the import's own write:
// with the files queued before it, together (project_files_put_batch), once enough
// are queued or at import_write_pending.
Status import_write_text(ImportWriteContext& ctx, const std::string& rel, std::string_view bytes);
// Writes every queued file; each is on disk, its folder flushed, when it answers.
Status import_write_pending(ImportWriteContext& ctx);

// Writes the nodes into the project-relative `folder`; the top-level nodes get
// `trashed_from`. The ids of the written nodes, in order.
Result<std::vector<std::string>> import_tree(ImportWriteContext& ctx, std::string_view folder,
                                             const std::vector<ImportedNode>& nodes,
                                             const std::optional<std::string>& trashed_from);

// The body with each valid picture placeholder made a link from the document
// at `doc_path` to "_assets/" + name.
std::string rewrite_picture_placeholders(std::string_view body, std::string_view doc_path);

}  // namespace vorin
