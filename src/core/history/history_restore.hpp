#pragma once
// Restoring a version: one document's text, or the whole project folder as the
// version held it. A restore is bracketed by a before_restore checkpoint and a
// restore version. Every file is replaced or removed only while it holds what
// the restore read (a save by another program meanwhile stays, logged). A
// whole-project restore puts back what it wrote or removed when a step fails,
// and keeps the paths it is changing in a journal on disk while it runs, so
// that the next open finishes it when the process did not live to end it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/result.hpp"
#include "core/files/project_files.hpp"
#include "core/project/history_context.hpp"
#include "core/history/history_records.hpp"
#include "core/history/project_history.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

// ".git", ".vorin/conflicts", ".vorin/recovery", ".vorin/local", ".vorin/cache",
// ".vorin/ai" and everything below them (ASCII case ignored).
bool is_reserved_path(std::string_view path);
// Every component plain, and no prefix of the path a symbolic link.
Result<bool> is_safe_project_path(const ProjectFiles& files, std::string_view path);
// The latest version's blob of each path: views into the paths of its file list.
using LatestBlobs = std::unordered_map<std::string_view, git_oid>;

// True when the file does not exist, or the latest version holds these very bytes at the path.
bool head_holds_current(const LatestBlobs& latest, std::string_view path,
                        const std::optional<std::string_view>& current);

// True when the latest version holds exactly `text` at `path`.
bool latest_version_holds(ProjectHistory& history, const std::string& path, const std::string& text);

// With the history lock held and the history open: a whole-project restore that
// its process did not live to end (its journal still there) is finished, each
// file verified against the versions it came from and went to, its temporary
// files removed, the binder rescanned and the restore version made.
void finish_interrupted_restore(HistoryContext& context);

Result<RestoreResult> restore_version(HistoryContext& context, std::string_view version_id,
                                      const std::optional<std::string>& doc_id);

// The restore of the open project: `restore_version` on its history (one document with `doc_id`,
// else the whole project), then the mentions follow the restored text, whatever the outcome.
Result<RestoreResult> history_restore(OpenProject& project, const std::optional<std::string>& doc_id,
                                      const std::string& version_id);

}  // namespace vorin
