#pragma once
// Turning the work tree into one commit on "main": staging what changed (no
// ignored file, no file over 20 MiB), refusing an empty version unless asked,
// the message with its trailers, the signature; and the annotated "snap/" tag
// of a snapshot.

#include <cstdint>
#include <optional>
#include <vector>
#include <string>

#include "core/history/git_error.hpp"
#include "core/history/project_history.hpp"
#include "platform/time/rfc3339.hpp"

namespace vorin {

inline constexpr std::uint64_t kLargestKeptFile = 20 * 1024 * 1024;  // 20 MiB: kept; one byte more: not

struct CommitRequest {
  std::optional<std::string> title;
  std::optional<std::string> device;
  std::optional<std::string> origin;
  DateTime at;
  std::optional<CheckpointReason> reason;
  VersionKind kind = VersionKind::Checkpoint;
  bool force = false;
  // The only paths of the work tree that can differ from the index (the rest was
  // compared with it just before and has not changed since); none: every file is compared.
  std::optional<std::vector<std::string>> compare_only;
  // False: the index is left written in memory only, for a version made next under
  // the same lock to write (the file is a cache of the last tree and the stat data:
  // an older one left by a kill is compared again in full and loses nothing).
  bool write_index = true;
};

// A checkpoint the history makes on its own timing (idle, interval, the window
// left), which nobody waits for.
bool runs_in_background(const CommitRequest& request);

// The new commit's id, or none when nothing changed and the request is not forced.
// "{path} could not be read: left out of ...", the path redacted when the history's logs are.
std::string unreadable_notice(const ProjectHistory& history, const std::string& path);

GitResult<std::optional<git_oid>> commit_version(ProjectHistory& history, const CommitRequest& request);

// The annotated tag "snap/<YYYY-MM-DD-HHMM>" (then "-2", "-3", ... when taken).
GitResult<git_oid> tag_snapshot(ProjectHistory& history, const git_oid& commit, const std::optional<std::string>& title,
                                const DateTime& at, const std::optional<std::string>& device);

// "snap/" and the time at its own offset, as the tag's base name.
std::string snapshot_tag_base(const DateTime& at);

}  // namespace vorin
