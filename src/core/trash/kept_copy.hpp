#pragma once
// What a permanent delete keeps: the files the history does not hold are moved
// under ".vorin/kept" instead of being removed. Shared by the trash and the
// research folder.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/files/project_files.hpp"
#include "core/trash/trash_history.hpp"
#include "core/trash/trash_paths.hpp"

namespace vorin {

// The files the history holds once the checkpoint was asked for: the head
// version's paths; none when nothing can be said (no version yet, or, when no
// new version was made, a head that does not read: logged after `who`). A new
// version whose head does not read is an error.
Result<std::optional<VersionPaths>> history_held_paths(DeleteHistory& history, bool made_version,
                                                       std::string_view who);

// Moves the file at `path` into `place.folder` (made when missing) under the
// first free name for its stem and extension; answers the new path.
Result<std::string> move_to_kept(ProjectFiles& files, std::string_view path, const KeptPlace& place);

}  // namespace vorin
