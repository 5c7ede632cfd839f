/*
 * Writes a text under a name not yet taken in its folder, so that an earlier copy is kept beside
 * the new one.
 */
#include "core/editing/recovery_copy.hpp"

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/editing/safety_copy_names.hpp"
#include "platform/unicode/normalization.hpp"

namespace vorin {

Result<std::string> safety_copy_write(ProjectFiles& files, std::string_view folder, std::string_view base,
                                      std::string_view bytes) {
  TRY(project_files_create_dir_all(files, folder));
  // Listed after the folder is made, so that a first copy finds a folder to list. Two saves of one
  // title and id within the same second share a base, and these names tell them apart.
  const std::vector<std::string> names = TRY(project_files_taken_names(files, folder));
  const std::string path = join_rel_path(folder, free_file_name(base, ".md", names));
  TRY(project_files_write_recorded(files, path, bytes));
  return path;
}

Result<std::string> recovery_copy_save(ProjectFiles& files, std::string_view id, std::string_view title,
                                       std::string_view body, std::int64_t seconds) {
  const std::string path =
      TRY(safety_copy_write(files, kRecoveryFolder, recovery_copy_base(title, id, seconds), body));
  log_line("unsaved text of " + std::string(id) + " saved to " + project_files_display_path(path));
  // Only the answer is normalised; the file keeps the name it was written under.
  return to_nfc(path);
}

}  // namespace vorin
