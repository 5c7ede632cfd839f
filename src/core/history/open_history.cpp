/*
 * Prepares the settings, opens the repository without holding the history lock, then publishes the
 * result in the shared context under that lock. The project lock is held just long enough to copy
 * the project id. An interrupted restore is finished under a second hold of the history lock,
 * before the background job can start.
 */
#include "core/history/open_history.hpp"

#include "base/log_line.hpp"
#include "core/history/history_job.hpp"
#include "core/history/history_repository.hpp"
#include "core/history/history_restore.hpp"
#include "core/history/version_reading.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

namespace {

std::chrono::milliseconds as_millis(std::chrono::seconds value) {
  // Past a century a delay means "never"; kept in range of the milliseconds.
  constexpr std::chrono::seconds kLongest{100LL * 365 * 24 * 3600};
  // The limit is applied before the cast, because the cast multiplies by 1000 and a huge count of
  // seconds would overflow there. 90 s gives 90000 ms; the lower end is not bounded.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::min(value, kLongest));
}

}  // namespace

void open_history(const std::shared_ptr<HistoryContext>& context, const CheckpointTimerConfig& options) {
  HistorySetup setup;
  setup.fs = context->fs;
  setup.root = context->root;
  {
    ProjectGuard state = history_project_lock(*context);
    setup.project_id = state->config.id;
  }
  setup.repos = options.repository_folder;
  setup.env = options.env ? options.env : process_env();
  setup.extra_sync_roots = options.extra_sync_markers;

  auto opened = init_history_repository(setup);
  const auto idle = as_millis(options.idle);
  {
    HistoryGuard guard(*context);
    if (!opened.ok()) {
      log_line("history not available: " + opened.error().display());
      // An error about one file says which and why (a link refused); others keep the fixed text.
      context->history_unavailable =
          opened.error().path.empty() ? std::string(kHistoryStoreFailed) : opened.error().display();
    } else {
      std::unique_ptr<ProjectHistory> history = std::move(opened).value();
      // Read before the work tree is compared, so that a write during the comparison moves the
      // counter past this starting value.
      const std::uint64_t generation = context->write_counter->load();
      context->checkpoints = CheckpointClock{generation, generation, std::nullopt, std::nullopt, false};
      auto changed = work_tree_has_changes(*history);
      if (!changed.ok()) {
        // The history is still installed in this case, with nothing marked as pending.
        log_line("history status unknown: " + changed.error().display());
      } else if (changed.value()) {
        const DateTime now = context->clock->now_local();
        context->checkpoints.pending = true;
        context->checkpoints.last_change = now;
        context->checkpoints.first_change = now;
      }
      context->history = std::move(history);
    }
    // Set on failure as well, so the timings are in place with or without a history.
    context->checkpoint_idle = idle;
    context->checkpoint_interval = as_millis(options.interval);
  }
  if (opened.ok()) {
    HistoryGuard guard(*context);
    finish_interrupted_restore(*context);
  }
  if (options.start_job) start_history_job(context, history_tick(idle));
}

}  // namespace vorin
