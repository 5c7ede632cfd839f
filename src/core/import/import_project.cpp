/*
 * Runs the import on the disk file system, then opens the finished project and returns it with the
 * report.
 */
#include "core/import/import_project.hpp"

#include "core/files/disk_fs.hpp"
#include "core/import/import_into_project.hpp"
#include "core/project/project_folder_form.hpp"
#include "core/project/sync_root.hpp"

namespace vorin {

Result<ImportedProject> import_project(ImportKind kind, const std::string& source, const std::string& dest,
                                       const std::string& lang, const ImportProgressFn& progress) {
  ImportReport report = TRY(import_into_new_project(make_disk_fs(), kind, source, dest, lang, progress));
  // Reached only when the import succeeded: a failed one returns above and leaves the extra sync
  // roots as they were.
  clear_sync_root_extras();
  std::shared_ptr<OpenProject> project = TRY(project_open(project_folder_form(dest)));
  return ImportedProject{std::move(project), std::move(report)};
}

}  // namespace vorin
