#pragma once
// The per-user file of recent projects and the reopen mark: "recent.json"
// ("recent-{profile}.json" with a profile) in the app data folder, a
// key-value store file written only when saved here. Reading never fails:
// anything unreadable reads as empty. Writes hold one process-wide mutex from
// opening the file to the end of saving.

#include <optional>
#include <string>
#include <vector>

#include "core/app/profile.hpp"
#include "base/result.hpp"
#include "base/json_form.hpp"

namespace vorin {

struct RecentProject {
  std::string path;       // the project folder as the open project reports its root
  std::string title;      // the title when it was opened
  std::string opened_at;  // UTC, "2026-12-17T01:40:05Z"
  bool operator==(const RecentProject&) const = default;
};

constexpr auto json_form(JsonFormOf<RecentProject>) {
  return json_record("RecentProject", json_field("path", &RecentProject::path),
                     json_field("title", &RecentProject::title), json_field("opened_at", &RecentProject::opened_at));
}

// The reopen mark: `last` is the project open when the program last ran;
// `trying` is set while a reopen at start-up is in progress.
struct Reopen {
  std::optional<std::string> last;
  std::optional<std::string> trying;
  bool operator==(const Reopen&) const = default;
};

constexpr auto json_form(JsonFormOf<Reopen>) {
  return json_record("Reopen", json_field("last", &Reopen::last), json_field("trying", &Reopen::trying));
}

inline constexpr std::size_t kRecentProjectsKept = 10;

std::vector<RecentProject> read_recent_projects(const EnvLookup& env);
Reopen read_reopen_mark(const EnvLookup& env);
// Sets "projects" and saves; the error's text on failure.
Result<void, std::string> write_recent_projects(const EnvLookup& env, const std::vector<RecentProject>& projects);
// Sets "reopen" and saves; a failure logs "reopen state not saved: {}". True when saved.
bool write_reopen_mark(const EnvLookup& env, const Reopen& mark);

// Whether the path is an existing folder (symbolic links followed).
bool is_existing_folder(const std::string& path);

// The list after opening `entry`: entries whose folder is gone and the entry's
// own path (exact text) left out, the entry first, at most 10.
std::vector<RecentProject> recent_list_after_open(std::vector<RecentProject> list, RecentProject entry);

// An opened project's time as stored: whole seconds in UTC (before 1970 counts as 1970).
std::string opened_at_text(std::int64_t unix_seconds);

// After a project opened: puts it first in the recent list (a failed save logs
// "recent projects not saved: {}") and sets the mark's `last` to its root,
// keeping `trying` only when it names that root.
void remember_opened_project(const EnvLookup& env, const std::string& root, const std::string& title);

}  // namespace vorin
