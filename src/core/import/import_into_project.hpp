#pragma once
// Importing a source (a Scrivener 3 project or a Markdown folder) into a new
// project: the checks, the writing of the read tree, and the rollback that
// leaves the destination as it was when anything fails.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/files/project_files.hpp"
#include "core/import/import_progress.hpp"
#include "core/import/import_report.hpp"
#include "core/import/imported_tree.hpp"

namespace vorin {

// Reads a source folder into a tree; the import's reader for one kind.
using ImportReader = std::function<Result<ImportedTree>(ProjectFs& fs, const Path& source, const ImportProgressFn&)>;

struct ImportWriteContext {
  ProjectFiles files;
  std::set<std::string> used_ids;
};

// Writes the nodes into the project-relative `folder`; the top-level nodes get
// `trashed_from`. The ids of the written nodes, in order.
Result<std::vector<std::string>> import_tree(ImportWriteContext& ctx, std::string_view folder,
                                             const std::vector<ImportedNode>& nodes,
                                             const std::optional<std::string>& trashed_from);

// The body with each valid picture placeholder made a link from the document
// at `doc_path` to "_assets/" + name.
std::string rewrite_picture_placeholders(std::string_view body, std::string_view doc_path);

// The whole import but the opening of the new project.
Result<ImportReport> import_into_new_project(std::shared_ptr<ProjectFs> fs, ImportKind kind, std::string_view source,
                                             std::string_view dest, std::string_view lang,
                                             const ImportProgressFn& progress);

// The same with the reader given (tests, and kinds read elsewhere).
Result<ImportReport> import_into_new_project_with(std::shared_ptr<ProjectFs> fs, ImportKind kind,
                                                  std::string_view source, std::string_view dest,
                                                  std::string_view lang, const ImportProgressFn& progress,
                                                  const ImportReader& reader);

// Removes the path with everything below it, depth first; failures are logged
// and the walk goes on.
void remove_path_tree(ProjectFs& fs, const Path& path);

}  // namespace vorin
