/*
 * Decides from an entry's name and kind alone, without opening it, whether a walk passes over it.
 */
#include "core/binder/walk_filter.hpp"

#include "core/files/sync_copy_names.hpp"
#include "core/files/project_fs.hpp"

namespace vorin {

bool is_skipped_name(std::string_view name, bool is_dir) {
  if (name.starts_with('.') || name.starts_with('~')) return true;
  if (name == "_folder.yaml" || name.ends_with(kTmpSuffix) || is_conflict_copy_name(name)) return true;
  // Folders need no ending: "Part 1" is walked as a folder but skipped as a file.
  return !is_dir && !name.ends_with(".md");
}

bool is_folder_or_regular_file(const FsEntry& entry) { return entry.is_dir || entry.is_file; }

bool is_skipped_listed_entry(const FsEntry& entry) {
  return !is_folder_or_regular_file(entry) || is_skipped_name(entry.name, entry.is_dir);
}

}  // namespace vorin
