#pragma once
// Comparing one sync conflict: everything the program knows of it read into one
// ConflictCase (the record, the kept copy, the file it competes with, its sidecar
// and a saved resolution), with a fingerprint of what was seen, and the views
// made from it. Runs under the project lock; reads only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/conflicts/conflict_compare_records.hpp"
#include "core/conflicts/resolve_progress.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

struct ConflictCase {
  ConflictInfo info;  // `path` is the resolved target path
  std::string fingerprint;
  std::optional<std::string> mine;    // the target's text
  std::optional<std::string> theirs;  // the kept copy's text
  // For a copy a save of this program kept: the writer's text from that save, kept in
  // recovery; none for other copies, or when the link or the recovery copy is gone.
  std::optional<std::string> kept;
  // The kept copy is a link: never read or followed, only ever removed itself.
  bool copy_is_link = false;
  std::optional<Progress> progress;   // a saved resolution
  std::optional<ConflictFolderCompare> folder;
  // The target may be written: a safe path, not the program's own, holding (or,
  // when missing, belonging to) the very file the conflict is about.
  bool safe_target = false;
  bool target_read = false;  // the target's path passed the checks and was read
  std::optional<std::string> holding_folder_id;
  std::vector<Child> children;  // of a conflicted folder file's folder
};

// The kept copy's path in the conflict store.
std::string kept_copy_path(std::string_view id);

Result<ConflictCase> compare_conflict_copy(ProjectState& state, std::string_view id);

// For a document, the bodies; else the whole texts.
ConflictDetail read_conflict_detail(const ConflictCase& conflict, DiffGranularity granularity);

// The token a later choice must echo: the hash of the open's instance and the fingerprint.
std::string conflict_revision(const ConflictCase& conflict, std::string_view instance);

// Whether the saved resolution's data twin is on disk (an error when it cannot be told).
Result<bool> saved_twin_present(const ProjectFiles& files, std::string_view id);

ConflictCompare conflict_compare_body(ProjectState& state, std::string_view instance, DiffGranularity granularity,
                                      const ConflictCase& conflict);

}  // namespace vorin
