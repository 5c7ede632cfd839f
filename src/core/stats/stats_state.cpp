/*
 * Gathers writing changes into one bucket per document for the current minute until they are ready
 * for the log. Once a call comes in another minute, the bucket is handed out as a row; rows that
 * could not be written come back through stats_keep_pending. Rows handed out have left the state,
 * so the caller must write them or give them back to keep them. The totals since opening grow with
 * each change, whether or not its row is written.
 */
#include "core/stats/stats_state.hpp"

#include <algorithm>

namespace vorin {

bool stats_row_less(const StatsRow& a, const StatsRow& b) {
  if (a.ts.is_before(b.ts)) return true;
  if (b.ts.is_before(a.ts)) return false;
  return a.doc_id < b.doc_id;
}

namespace {

bool same_instant(const DateTime& a, const DateTime& b) { return !a.is_before(b) && !b.is_before(a); }

}  // namespace

StatsState stats_state_new(const DateTime& opened_at) {
  StatsState state;
  state.opened_at = opened_at;
  return state;
}

DateTime stats_minute_of(const DateTime& now) {
  std::int64_t local = now.unix_seconds + now.offset_seconds;
  // The remainder of a negative number is negative in C++, so 60 is added and the remainder taken
  // again. For local = -5 this gives 55 and a floor of -60, not 0.
  std::int64_t floored = local - ((local % 60) + 60) % 60;
  DateTime minute = now;
  minute.unix_seconds = floored - now.offset_seconds;
  minute.nanos = 0;
  return minute;
}

std::vector<StatsRow> stats_record_change(StatsState& state, const std::string& doc_id, std::int64_t delta_words,
                                          std::int64_t delta_chars, const DateTime& now) {
  const DateTime minute = stats_minute_of(now);
  std::vector<StatsRow> rows = std::move(state.pending);
  state.pending.clear();
  for (auto it = state.buckets.begin(); it != state.buckets.end();) {
    // A bucket of any other minute is due, even a later one, so a clock that was set back does not
    // hold rows up.
    if (same_instant(it->second.minute, minute)) {
      ++it;
      continue;
    }
    rows.push_back({it->first, it->second.minute, it->second.delta_words, it->second.delta_chars});
    it = state.buckets.erase(it);
  }
  std::sort(rows.begin(), rows.end(), stats_row_less);
  if (delta_words != 0 || delta_chars != 0) {
    state.opened_words += delta_words;
    state.opened_chars += delta_chars;
    // Buckets of other minutes are gone by now, so one found here belongs to this minute;
    // try_emplace leaves it as it is and the deltas are added to it.
    auto [bucket, fresh] = state.buckets.try_emplace(doc_id, StatsBucket{minute, 0, 0});
    bucket->second.delta_words += delta_words;
    bucket->second.delta_chars += delta_chars;
  }
  return rows;
}

std::vector<StatsRow> stats_due_rows(StatsState& state, const DateTime& now) {
  // Zero deltas open no bucket, so the empty id does not end up in a row.
  return stats_record_change(state, std::string(), 0, 0, now);
}

std::vector<StatsRow> stats_take_all_rows(StatsState& state) {
  std::vector<StatsRow> rows = std::move(state.pending);
  state.pending.clear();
  for (auto& [doc_id, bucket] : state.buckets) rows.push_back({doc_id, bucket.minute, bucket.delta_words, bucket.delta_chars});
  state.buckets.clear();
  std::sort(rows.begin(), rows.end(), stats_row_less);
  return rows;
}

void stats_keep_pending(StatsState& state, std::vector<StatsRow> rows) {
  state.pending.insert(state.pending.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  std::sort(state.pending.begin(), state.pending.end(), stats_row_less);
}

bool stat_row_matches(const StatsWindow& window, const StatsRow& row) {
  return !row.ts.is_before(window.start) && row.ts.is_before(window.end);
}

void stats_update_midnight_cache(StatsState& state, const std::vector<StatsRow>& rows) {
  // With no cached midnight there is nothing to bring up to date; session_status reads the logs
  // when it next needs the totals.
  if (!state.midnight_since) return;
  StatsWindow window{*state.midnight_since, *state.midnight_since};
  window.end.unix_seconds += 24 * 60 * 60;
  for (const StatsRow& row : rows) {
    if (!stat_row_matches(window, row)) continue;
    state.midnight_words += row.delta_words;
    state.midnight_chars += row.delta_chars;
  }
}

}  // namespace vorin
