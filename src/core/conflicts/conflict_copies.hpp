#pragma once
// Finding sync-conflict copies in the project folder and moving them into the
// conflict store with a sidecar each.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/conflicts/conflict_info.hpp"
#include "core/files/project_files.hpp"
#include "core/project/project_log_text.hpp"

namespace vorin {

// What storing and recognising need of the open project beyond its files.
struct ConflictContext {
  std::string project_id;  // the parent id of copies at the top of the project
  bool redact_logs = false;  // the project's log-redaction flag
};

struct ConflictOriginal {
  ConflictSource source = ConflictSource::Syncthing;
  std::string path;  // the original's project-relative path
  bool operator==(const ConflictOriginal&) const = default;
};

// The original of a copy at `path`: the Syncthing and Dropbox name forms, then
// (only for a project in a known sync folder and without log redaction) the
// OneDrive form, whose candidate must exist as a file that is not of kind
// "other" and, for a ".md" file, carry the same id as the copy. Paths with a
// component beginning with "." are never copies.
std::optional<ConflictOriginal> conflict_original(const ProjectFiles& files, std::string_view path,
                                                  const ConflictContext& context);

// The name has OneDrive candidates and the joined path is a OneDrive copy.
bool is_onedrive_conflict_copy(const ProjectFiles& files, std::string_view folder, std::string_view file_name,
                               const ConflictContext& context);

// Moves every copy among `paths` into ".vorin/conflicts" under a fresh stored
// name, writing its sidecar first. Never fails as a whole: a copy that cannot
// be moved is logged and stays where it is. Answers the paths of the moved copies.
std::vector<std::string> store_conflict_copies(ProjectFiles& files, const std::vector<std::string>& paths,
                                               std::int64_t scan_seconds, const ConflictContext& context);

// store_conflict_copies for the project `project_id` at `now`: the paths of the copies moved,
// which the writer is told of.
std::vector<std::string> record_conflict_notices(ProjectFiles& files, std::string_view project_id,
                                                 const std::vector<std::string>& paths,
                                                 std::chrono::system_clock::time_point now);

// A project-relative path in log lines.
std::string conflict_log_path(std::string_view path, bool redact_logs);

}  // namespace vorin
