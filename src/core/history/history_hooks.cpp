/*
 * Registers a hook that, on closing, first stops the history job and then makes the closing
 * checkpoint.
 */
#include "core/history/history_hooks.hpp"

#include "core/project/history_context.hpp"
#include "core/history/version_making.hpp"

namespace vorin {

namespace {

void close_history(HistoryContext& history) {
  history_stop_job(history);
  checkpoint_on_close(history);
}

}  // namespace

void register_history_hooks(ProjectHooks& hooks) { hooks.closed.push_back(close_history); }

}  // namespace vorin
