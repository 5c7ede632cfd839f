#pragma once
// Where a project's history repository lives and how it is opened: the
// project's own ".git" (inside), or a repository in this device's data folder
// whose work tree is the project folder (outside, for a project in a synced
// folder). Opening brings the repository's settings and its two "info/" files
// to a fixed state and sweeps stale lock files.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/app/profile.hpp"
#include "core/files/project_fs.hpp"
#include "core/history/git_error.hpp"
#include "core/history/project_history.hpp"

namespace vorin {

inline constexpr std::string_view kInfoAttributes = "* -text\n";
inline constexpr std::string_view kInfoExclude =
    ".vorin/local/\n.vorin/cache/\n.vorin/conflicts/\n.vorin/recovery/\n.vorin/ai/\n*.vorin-tmp\n"
    "*.sync-conflict-*\n*conflicted copy*\n";
inline constexpr std::chrono::seconds kStaleLockAge{30};

// What the set-up needs to know of the project and of this device.
struct HistorySetup {
  std::shared_ptr<ProjectFs> fs;
  Path root;               // the project folder
  std::string project_id;  // the `id` of its project file
  Path repos;              // the per-project data folder where outside repositories are made
  EnvLookup env;
  std::vector<std::string> extra_sync_roots;
};

// Decides the layout, creates or opens the repository and applies the fixed state.
GitResult<std::unique_ptr<ProjectHistory>> init_history_repository(const HistorySetup& setup);

// Points the repository in `git_dir` at the work tree `root` and opens it.
GitResult<GitRepo> attach_work_tree(const Path& git_dir, const Path& root);

// Removes the lock files (names ending ".lock") in the folder that are at
// least `age` old, or of unknown or future time; descends into "refs" always,
// into every folder when `recursive`. Gives the number removed.
std::size_t sweep_stale_locks(ProjectFs& fs, const Path& folder, std::chrono::seconds age, bool recursive);

// The error of a commit refused because the repository is locked: which lock
// file stands in the way (the first of the git folder's own locks found), and
// what to do. `error` when no lock file is found.
GitError locked_history_error(ProjectFs& fs, const Path& git_dir, GitError error);

// Opens the repository's index; one that does not read (cut short, damaged)
// is made again from the head commit's tree, and that is logged.
GitStatus ensure_index_reads(ProjectFs& fs, git_repository* repo, const Path& git_dir);

}  // namespace vorin
