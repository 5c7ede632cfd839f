#include "core/stats/stats_hooks.hpp"

#include "core/stats/project_flush.hpp"
#include "core/stats/stats_state.hpp"

namespace vorin {

namespace {

std::int64_t difference(std::uint64_t now, std::uint64_t before) {
  return static_cast<std::int64_t>(now) - static_cast<std::int64_t>(before);
}

// Counts the change as the writer's work of this minute; the rows due are written.
void record_writing(ProjectState& state, const std::string& id, const Counts& before, const Counts& after) {
  auto rows = stats_record_change(stats_of(state), id, difference(after.words, before.words),
                                  difference(after.chars, before.chars), state.clock->now_local());
  if (rows.empty()) return;
  if (auto back = write_stats_rows(state, std::move(rows))) stats_keep_pending(stats_of(state), std::move(*back));
}

}  // namespace

void register_stats_hooks(ProjectHooks& hooks) {
  hooks.opened.push_back([](ProjectState& state) { stats_of(state) = stats_state_new(state.opened_at); });
  hooks.device_changed.push_back([](ProjectState& state) {
    StatsState& stats = stats_of(state);
    stats.midnight_since.reset();
    stats.midnight_words = 0;
    stats.midnight_chars = 0;
  });
  hooks.doc_written.push_back(record_writing);
  // Rows a closing project cannot write are logged as lost.
  hooks.closing.push_back([](ProjectState& state) { project_flush(state, false); });
}

}  // namespace vorin
