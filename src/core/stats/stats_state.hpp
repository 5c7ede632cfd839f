#pragma once
// The statistics part of an open project: due rows not yet written, one open
// minute bucket per document, the totals since the project was opened and
// the cached totals since midnight. Touched only under the project lock.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/stats/stats_row.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

struct StatsBucket {
  DateTime minute;
  std::int64_t delta_words = 0;
  std::int64_t delta_chars = 0;
};

struct StatsState {
  std::vector<StatsRow> pending;
  std::map<std::string, StatsBucket> buckets;
  DateTime opened_at;
  std::int64_t opened_words = 0;
  std::int64_t opened_chars = 0;
  std::optional<DateTime> midnight_since;
  std::int64_t midnight_words = 0;
  std::int64_t midnight_chars = 0;
};

StatsState stats_state_new(const DateTime& opened_at);

// The start of the minute of `now`, at its own offset.
DateTime stats_minute_of(const DateTime& now);

// Records one document's change (zero deltas record nothing) and takes out
// every row that is due: the pending rows and the buckets of other minutes, sorted.
std::vector<StatsRow> stats_record_change(StatsState& state, const std::string& doc_id, std::int64_t delta_words,
                                          std::int64_t delta_chars, const DateTime& now);
// The rows that are due at `now`.
std::vector<StatsRow> stats_due_rows(StatsState& state, const DateTime& now);
// Every pending row and open bucket, whatever its minute, sorted.
std::vector<StatsRow> stats_take_all_rows(StatsState& state);
// Rows a write gave back, kept for the next write.
void stats_keep_pending(StatsState& state, std::vector<StatsRow> rows);

struct StatsWindow {
  DateTime start;
  DateTime end;
};
// start <= ts < end, as instants.
bool stat_row_matches(const StatsWindow& window, const StatsRow& row);
// Adds the written rows inside the cached midnight window to its totals.
void stats_update_midnight_cache(StatsState& state, const std::vector<StatsRow>& rows);

// The open project's statistics state: its slot among the features' state of the project.
inline StatsState& stats_of(ProjectState& state) { return state.features.get<StatsState>(); }
inline const StatsState& stats_of(const ProjectState& state) { return state.features.get<StatsState>(); }

}  // namespace vorin
