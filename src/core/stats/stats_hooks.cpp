#include "core/stats/stats_hooks.hpp"

#include "core/stats/project_flush.hpp"
#include "core/stats/stats_state.hpp"

namespace vorin {

void register_stats_hooks(ProjectHooks& hooks) {
  hooks.opened.push_back([](ProjectState& state) { stats_of(state) = stats_state_new(state.opened_at); });
  hooks.device_changed.push_back([](ProjectState& state) {
    StatsState& stats = stats_of(state);
    stats.midnight_since.reset();
    stats.midnight_words = 0;
    stats.midnight_chars = 0;
  });
  // Rows a closing project cannot write are logged as lost.
  hooks.closing.push_back([](ProjectState& state) { project_flush(state, false); });
}

}  // namespace vorin
