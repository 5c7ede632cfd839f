/*
 * Noted and queried paths both pass through `path_components` before they meet in the set, so they
 * compare in one form; the mutex guards just the set.
 */
#include "commands/app/compiled_files.hpp"

#include "core/export/compile_path_check.hpp"

namespace vorin {

void CompiledFiles::note(const std::filesystem::path& written) {
  std::filesystem::path key = path_components(written);
  std::lock_guard lock(mutex_);
  written_.insert(std::move(key));
}

bool CompiledFiles::has(const std::filesystem::path& path) const {
  const std::filesystem::path key = path_components(path);
  std::lock_guard lock(mutex_);
  return written_.count(key) != 0;
}

}  // namespace vorin
