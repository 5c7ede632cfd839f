#pragma once
// Keeping the history out of synced folders: whether a project lies in a
// folder a sync service copies, where its outside repository lives, moving an
// existing ".git" there and settling the old one afterwards.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/profile.hpp"
#include "core/files/project_fs.hpp"
#include "core/files/remove_tree.hpp"
#include "core/history/git_error.hpp"
#include "core/history/git_handles.hpp"
#include "core/history/history_repository.hpp"

namespace vorin {

// The sync root the project folder lies in: a marker file of a sync service in
// the folder or a parent, the cloud-storage layouts below HOME, or a known
// sync root. `sync_flag` is reserved (false in every caller).
std::optional<std::string> find_sync_root(ProjectFs& fs, const Path& folder, const EnvLookup& env,
                                          const std::vector<std::string>& extras, bool sync_flag);

// "\" as "/", no trailing "/".
std::string normalize_path_text(std::string_view path);

// The outside repository's folder: "<slug>.git" in the repos folder, or
// "<slug>-<hash>.git" when another copy of the same project uses that one.
GitResult<Path> moved_history_path(const HistorySetup& setup);

// Copies the project's ".git" out (declining, with a log line, a repository
// with a remote or one this program did not make). Nothing of the project's
// ".git" is changed.
GitStatus move_history_out(const HistorySetup& setup, const Path& dot_git, const Path& outside);

// After a move: removes the project's old ".git" when it is the one the
// history was moved from and the outside repository holds all it refers to;
// otherwise keeps it. Everything is logged; nothing fails.
void settle_moved_history(const HistorySetup& setup, const Path& outside);
// Removes what an earlier settling left in ".vorin/cache".
void remove_settled_leftover(const HistorySetup& setup);

Status copy_history_tree(ProjectFs& fs, const Path& from, const Path& to);

// Reference name to "40 hex digits" or "-> target".
GitResult<std::map<std::string, std::string>> list_reference_targets(git_repository* repo);

struct HeadState {
  std::optional<std::string> symbolic;
  std::optional<std::string> commit;
  bool operator==(const HeadState&) const = default;
};
GitResult<HeadState> read_head_state(git_repository* repo);

}  // namespace vorin
