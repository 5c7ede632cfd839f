#pragma once
// The `import_project` operation: the source imported into a new project at `dest`, which is
// then opened.

#include <memory>
#include <string>

#include "base/result.hpp"
#include "core/import/import_progress.hpp"
#include "core/import/import_report.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

struct ImportedProject {
  std::shared_ptr<OpenProject> project;
  ImportReport report;
};

// Through the disk; the extra sync roots are cleared before the open.
Result<ImportedProject> import_project(ImportKind kind, const std::string& source, const std::string& dest,
                                       const std::string& lang, const ImportProgressFn& progress);

}  // namespace vorin
