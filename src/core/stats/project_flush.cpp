/*
 * Moves statistics rows from the project state into this device's CSV log. Both flushes take rows
 * out of the state and pass them to write_stats_rows, which hands back those that may be tried
 * again; the caller has to return them to the pending rows or they are lost. An empty answer means
 * nothing is left to keep, not that rows were written.
 */
#include "core/stats/project_flush.hpp"

#include <thread>

#include "base/log_line.hpp"
#include "core/project/project_file.hpp"
#include "core/project/project_log_text.hpp"
#include "core/stats/stats_log_file.hpp"
#include "core/stats/stats_state.hpp"

namespace vorin {

namespace {

// True for empty text as well, which lets the caller use back() on what remains.
bool only_ascii_white(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
  }
  return true;
}

// Renames a full log to the first free "<label>.<stamp>[-n].csv".
Status rotate_stats_log(ProjectState& state, const std::string& label, const std::string& path) {
  auto current = TRY(project_files_stat(state.files, path));
  if (!current || current->len < kStatsRotateBytes) return {};
  const std::string stamp = stats_rotation_stamp(state.clock->now_local());
  for (int n = 1;; ++n) {
    // The first try has no number: if the name with the bare stamp is taken, the next ones end in
    // "-2", "-3" and so on.
    std::string candidate = stats_log_path(label, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    auto taken = TRY(project_files_stat(state.files, candidate));
    if (!taken) return project_files_rename(state.files, path, candidate);
  }
}

Status append_stats_rows(ProjectState& state, const std::string& label, const std::string& path,
                         const std::vector<StatsRow>& rows) {
  // Rotation comes before the read: once the full log is renamed, the read finds no file and a new
  // one is started with its header.
  TRY(rotate_stats_log(state, label, path));
  auto existing = TRY(project_files_read_opt(state.files, path));
  std::string text;
  if (!existing) {
    TRY(project_files_create_dir_all(state.files, kStatsFolder));
    text = std::string(kStatsHeader) + "\n";
  } else if (only_ascii_white(*existing)) {
    text = std::move(*existing) + std::string(kStatsHeader) + "\n";
  } else {
    text = std::move(*existing);
    // Ends an unfinished last line, so that the first new row does not run into it.
    if (text.back() != '\n') text += '\n';
  }
  for (const StatsRow& row : rows) text += stats_row_line(row);
  return project_files_write_recorded(state.files, path, text);
}

}  // namespace

std::optional<std::vector<StatsRow>> write_stats_rows(ProjectState& state, std::vector<StatsRow> rows) {
  if (rows.empty() || !state.device_name) return std::nullopt;
  auto project_file = project_files_stat(state.files, kProjectFileName);
  // Without this check, creating the stats folder further down could bring a removed project
  // folder back. The rows are dropped here, since no retry is asked for.
  if (!project_file.ok() || !project_file.value()) {
    log_line(std::to_string(rows.size()) + " stats rows not written: the project folder is gone");
    return std::nullopt;
  }
  const std::string& label = *state.device_name;
  const std::string path = stats_dir_path(label);
  auto written = append_stats_rows(state, label, path, rows);
  if (!written.ok()) {
    log_line("stats rows not written to " + project_files_name_key(state.files, path) + " (kept for later): " +
             app_error_text(state.files, written.error()));
    // The rows were only read during the attempt, so they go back complete.
    return rows;
  }
  // Runs only after a successful write, so the cache does not take in rows that are still pending.
  stats_update_midnight_cache(stats_of(state), rows);
  return std::nullopt;
}

// Makes a single attempt without waiting; rows that fail rejoin the pending ones.
void project_flush_due(ProjectState& state) {
  auto back = write_stats_rows(state, stats_due_rows(stats_of(state), state.clock->now_local()));
  if (back) stats_keep_pending(stats_of(state), std::move(*back));
}

// Tries once and then once more after each delay, so three delays allow up to four attempts. The
// calling thread sleeps in between.
void project_flush(ProjectState& state, bool keep_on_failure) {
  auto back = write_stats_rows(state, stats_take_all_rows(stats_of(state)));
  if (back && state.files.fs) {
    for (auto delay : state.files.fs->retry_delays()) {
      std::this_thread::sleep_for(delay);
      back = write_stats_rows(state, std::move(*back));
      if (!back) break;
    }
  }
  if (!back) return;
  // With false the rows end here, and only their number is logged.
  if (keep_on_failure) {
    stats_keep_pending(stats_of(state), std::move(*back));
  } else {
    log_line(std::to_string(back->size()) + " stats rows lost on close");
  }
}

void project_flush_forced(ProjectState& state) { project_flush(state, true); }

}  // namespace vorin
