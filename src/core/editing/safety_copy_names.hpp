#pragma once
// Names of the copies that keep a writer's text safe: the disk version of a
// document that changed under the editor (".vorin/conflicts") and unsaved
// text (".vorin/recovery").

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorin {

inline constexpr std::string_view kConflictCopyFolder = ".vorin/conflicts";
inline constexpr std::string_view kRecoveryFolder = ".vorin/recovery";

// Whole seconds since 1970; 0 for a time before it.
std::int64_t unix_seconds(std::chrono::system_clock::time_point at);

// "<stem of the file>.<slug of the id>.<seconds>.theirs", the stem being the
// last path component without a final ".md", cut as capped_stem cuts.
std::string conflict_copy_base(std::string_view doc_path, std::string_view id, std::int64_t seconds);

// "<file stem of the title>.<slug of the id>.<seconds>".
std::string recovery_copy_base(std::string_view title, std::string_view id, std::int64_t seconds);

// Beside the disk version a save kept, the file that names the recovery copy of the
// writer's own text from that save: the copy's path followed by ".kept". Its whole
// text is the recovery copy's project-relative path.
std::string kept_text_link_path(std::string_view conflict_copy_path);

// Whether `path` names a file directly inside ".vorin/recovery" (no deeper folder,
// no name beginning with ".").
bool is_recovery_copy_path(std::string_view path);

}  // namespace vorin
