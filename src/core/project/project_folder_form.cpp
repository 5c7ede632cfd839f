/*
 * Normalizes the path, then strips trailing separators; a bare root "/" has no relative path and
 * stays as it is.
 */
#include "core/project/project_folder_form.hpp"

namespace vorin {

std::filesystem::path project_folder_form(const std::filesystem::path& folder) {
  std::filesystem::path form = folder.lexically_normal();
  while (!form.has_filename() && form.has_relative_path()) form = form.parent_path();
  return form;
}

}  // namespace vorin
