#pragma once
// The journal of a whole-project restore under way: the version being restored,
// the latest version when the restore began (none without one) and every path
// the restore is about to write or remove. It is on disk, flushed, before the
// first file changes and is removed after the last, so that a restore the
// process did not live to end is recognised, and finished, at the next open.
// What each path held before and is to hold after is read from the two versions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/files/project_files.hpp"

namespace vorin {

// In the machine's own folder, which no version holds and no restore touches.
inline constexpr std::string_view kRestoreJournalFolder = ".vorin/local";
inline constexpr std::string_view kRestoreJournalName = "restore-journal.json";

struct RestoreJournal {
  std::string version;
  std::optional<std::string> latest;
  std::vector<std::string> paths;
  bool operator==(const RestoreJournal&) const = default;
};

constexpr auto json_form(JsonFormOf<RestoreJournal>) {
  return json_record("RestoreJournal", json_field("version", &RestoreJournal::version),
                     json_field("latest", &RestoreJournal::latest), json_field("paths", &RestoreJournal::paths));
}

std::string restore_journal_path();

// Written atomically and recorded, its folder made when missing.
Status write_restore_journal(ProjectFiles& files, const RestoreJournal& journal);
// None when there is no journal; `format` when it does not read.
Result<std::optional<RestoreJournal>> read_restore_journal(const ProjectFiles& files);
Status remove_restore_journal(ProjectFiles& files);

}  // namespace vorin
