/*
 * Answers three requests on an open project: the daily series, the current session's counts and
 * the saving of targets. Each takes the project lock before it touches the state and holds it
 * until it returns, so files, rows in memory and cached totals are seen together. The counts join
 * the rows in the logs with pending rows and open buckets, which are not written yet. Errors of
 * the file layer go back to the caller through TRY.
 */
#include "core/stats/stats_operations.hpp"

#include <algorithm>
#include <limits>

#include "base/utf8.hpp"
#include "core/binder/node_store.hpp"
#include "core/files/project_files.hpp"
#include "core/project/project_block_edit.hpp"
#include "core/project/project_file.hpp"
#include "core/stats/stats_log_file.hpp"
#include "core/stats/stats_state.hpp"

namespace vorin {
namespace {

// This device's rows not yet written: the pending rows and the open buckets.
std::vector<StatsRow> rows_in_memory(const StatsState& stats) {
  // The rows are copied, so asking for statistics takes nothing out of the state and they can
  // still be written later.
  std::vector<StatsRow> rows = stats.pending;
  for (const auto& [doc, bucket] : stats.buckets)
    rows.push_back(StatsRow{doc, bucket.minute, bucket.delta_words, bucket.delta_chars});
  return rows;
}

// The names of the log files under ".vorin/stats"; none when the folder is missing.
Result<std::vector<std::string>> stats_log_names(ProjectState& state) {
  std::vector<std::string> names;
  const auto folder = TRY(project_files_stat(state.files, kStatsFolder));
  if (!folder || !folder->is_dir) return names;
  for (const FsEntry& entry : TRY(project_files_list_dir(state.files, kStatsFolder))) {
    // The part before the first dot is the device's label, so a name that begins with a dot is
    // left out.
    const std::size_t dot = entry.name.find('.');
    if (entry.is_dir || !entry.name.ends_with(".csv") || dot == 0) continue;
    names.push_back(entry.name);
  }
  return names;
}

// Current and rotated logs of one device give the same label: "desk.csv" and
// "desk.20240305-1407.csv" both give "desk".
std::string device_of(const std::string& name) { return name.substr(0, name.find('.')); }

Result<std::string> read_log(ProjectState& state, const std::string& name) {
  return lossy_utf8(TRY(project_files_read_regular(state.files, std::string(kStatsFolder) + "/" + name)));
}

// Removing more than was written makes a sum negative; it is reported as 0. The upper limit is
// 4294967295.
std::uint64_t clamp_session(std::int64_t v) {
  return static_cast<std::uint64_t>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Sums this device's logged rows for the 24 hours from `since`. Without a device name the sums
// stay zero, and a log that is not there adds nothing. Rotated logs are read too, since a rotation
// during the day moves some of today's rows out of the current log.
Result<CountSums> midnight_sums(ProjectState& state, const DateTime& since, const DateTime& now) {
  CountSums sums;
  if (!state.device_name) return sums;
  const std::string& label = *state.device_name;
  std::vector<std::string> paths{stats_dir_path(label)};
  const std::string today = local_date_text(now, true);
  for (const std::string& name : TRY(stats_log_names(state))) {
    const std::string stem = name.substr(0, name.size() - 4);
    const std::size_t dot = stem.find('.');
    // The current log's stem has no dot and its path is already in the list, so it is passed over
    // here; a second entry would double its rows.
    if (dot == std::string::npos || stem.substr(0, dot) != label) continue;
    // Compact dates compare as text in calendar order: with today "20240305", a stamp
    // "20240305-1407" is read and "20240304-2359" is not.
    if (stem.substr(dot + 1, 8) >= today) paths.push_back(std::string(kStatsFolder) + "/" + name);
  }
  for (const std::string& path : paths) {
    auto text = TRY(project_files_read_regular_opt(state.files, path));
    if (!text) continue;
    const CountSums part = session_counts(lossy_utf8(*text), since);
    sums.words += part.words;
    sums.chars += part.chars;
  }
  return sums;
}

}  // namespace

Result<StatsSeries> stats_series(OpenProject& project, std::uint32_t days) {
  if (days < 1 || days > 366) return AppError::invalid("days must be 1–366, not " + std::to_string(days));
  ProjectGuard state = project_lock(project);
  std::vector<std::string> texts;
  std::vector<std::string> devices;
  for (const std::string& name : TRY(stats_log_names(*state))) {
    const std::string device = device_of(name);
    // A device with several rotated logs is counted once.
    if (std::find(devices.begin(), devices.end(), device) == devices.end()) devices.push_back(device);
    texts.push_back(TRY(read_log(*state, name)));
  }
  StatsSeries series =
      stats_series_compute(texts, rows_in_memory(stats_of(*state)), state->clock->now_local(), days);
  series.devices = static_cast<std::uint32_t>(devices.size());
  return series;
}

Result<SessionStatus> session_status(OpenProject& project, SessionMode mode) {
  ProjectGuard state = project_lock(project);
  const DateTime now = state->clock->now_local();
  StatsState& stats = stats_of(*state);
  DateTime since = stats.opened_at;
  CountSums sums{stats.opened_words, stats.opened_chars};
  if (mode == SessionMode::Midnight) {
    since = local_midnight_of(now);
    // Two times are the same instant when neither is before the other. After the day changes the
    // new midnight differs, so the old totals are not used again.
    const bool cached = stats.midnight_since && !stats.midnight_since->is_before(since) &&
                        !since.is_before(*stats.midnight_since);
    if (cached) {
      sums = {stats.midnight_words, stats.midnight_chars};
    } else {
      sums = TRY(midnight_sums(*state, since, now));
      // Only sums read from the logs are cached. Rows still in memory are added to the local copy
      // below on each call; storing them here would count them twice once they are written.
      stats.midnight_since = since;
      stats.midnight_words = sums.words;
      stats.midnight_chars = sums.chars;
    }
    for (const StatsRow& row : rows_in_memory(stats)) {
      // A row from before midnight, such as a bucket of 23:59 not yet written, is not part of
      // today.
      if (row.ts.is_before(since)) continue;
      sums.words += row.delta_words;
      sums.chars += row.delta_chars;
    }
  }
  SessionStatus status;
  status.project = store_node_counts(state->store, state->store.root_id);
  status.session = Counts{clamp_session(sums.words), clamp_session(sums.chars)};
  status.mode = mode;
  status.since = format_rfc3339(since, Fraction::None);
  return status;
}

Result<ProjectInfo> targets_set(OpenProject& project, const Targets& targets) {
  ProjectGuard state = project_lock(project);
  if (targets.project == 0u || targets.session == 0u) return AppError::invalid("a target must be a positive number");
  // The change starts from the file's present text and not from state->config, so the other
  // settings are taken as the file has them now.
  const std::string text = TRY(project_files_read_regular(state->files, kProjectFileName));
  ProjectConfig expected = TRY(read_project_file(state->files.root.string(), text));
  Targets stored = targets;
  // `kept` comes from the file; whatever the caller passed in that member is ignored.
  stored.kept = expected.targets.kept;
  expected.targets = stored;
  const std::string out =
      project_file_text_to_save(edit_targets_in_place(text, stored), expected, kTargetsFallbackMessage);
  // An unchanged text is not written again. A failed write returns here, before the config in
  // memory is replaced, so memory does not get ahead of the file.
  if (out != text) TRY(project_files_write_recorded(state->files, kProjectFileName, out));
  state->config = std::move(expected);
  return project_snapshot_locked(*state).project;
}

}  // namespace vorin
