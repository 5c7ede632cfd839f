#pragma once
// Importing a source (a Scrivener 3 project or a Markdown folder) into a new
// project: the checks, the writing of the read tree, and the rollback that
// leaves the destination as it was when anything fails.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/files/project_fs.hpp"
#include "core/import/import_progress.hpp"
#include "core/import/import_report.hpp"
#include "core/import/imported_tree.hpp"

namespace vorin {

// Reads a source folder into a tree; the import's reader for one kind.
using ImportReader = std::function<Result<ImportedTree>(ProjectFs& fs, const Path& source, const ImportProgressFn&)>;

// The whole import but the opening of the new project.
Result<ImportReport> import_into_new_project(std::shared_ptr<ProjectFs> fs, ImportKind kind, std::string_view source,
                                             std::string_view dest, std::string_view lang,
                                             const ImportProgressFn& progress);

// The same with the reader given (tests, and kinds read elsewhere).
Result<ImportReport> import_into_new_project_with(std::shared_ptr<ProjectFs> fs, ImportKind kind,
                                                  std::string_view source, std::string_view dest,
                                                  std::string_view lang, const ImportProgressFn& progress,
                                                  const ImportReader& reader);

}  // namespace vorin
