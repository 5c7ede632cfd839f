/*
 * Finds out what the history's head version holds and renames a file into the kept folder when a
 * permanent delete must not lose it.
 */
#include "core/trash/kept_copy.hpp"

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"

namespace vorin {

Result<std::optional<VersionPaths>> history_held_paths(DeleteHistory& history, bool made_version,
                                                       std::string_view who) {
  auto head = history.head_version_paths();
  if (head.ok()) return std::move(head).value();
  // After a new version an unreadable head stops the delete; without one the caller gets no list
  // and goes on.
  if (made_version) return std::move(head).error();
  log_line(std::string(who) + " keeps every file: the newest version isn't readable: " + head.error().display());
  return std::optional<VersionPaths>();
}

Result<std::string> move_to_kept(ProjectFiles& files, std::string_view path, const KeptPlace& place) {
  TRY(project_files_create_dirs_synced(files, place.folder));
  // Read once the folder exists, so the free name avoids what is already kept there.
  const std::vector<std::string> names = TRY(project_files_taken_names(files, place.folder));
  const std::string target = join_rel_path(place.folder, free_file_name(place.stem, place.extension, names));
  TRY(project_files_rename(files, path, target));
  return target;
}

}  // namespace vorin
