/*
 * Guards changes to the history settings, delivers queued events after unlocking, and ends the job
 * thread.
 */
#include "core/project/history_context.hpp"

namespace vorin {

HistoryContext::~HistoryContext() {
  // The job thread may itself run this destructor and cannot join itself, so it is detached;
  // destroying a joinable thread would terminate the program.
  if (job.joinable() && job.get_id() != std::this_thread::get_id()) {
    job.join();
  } else if (job.joinable()) {
    job.detach();
  }
}

HistoryGuard::HistoryGuard(HistoryContext& context) : context_(&context), lock_(context.mutex) {}

HistoryGuard::~HistoryGuard() { release(); }

void HistoryGuard::release() {
  if (!lock_.owns_lock()) return;
  std::vector<ProjectEvent> events = std::move(context_->outbox);
  context_->outbox.clear();
  // Copied under the lock, as another thread may replace the listener once it is released.
  ProjectEmitter listener = context_->listener;
  lock_.unlock();
  emit_project_events(std::move(events), listener);
}

void history_set_device(HistoryContext& history, const std::string& device) {
  HistoryGuard guard(history);
  history.device = device;
}

void history_set_timing(HistoryContext& history, std::chrono::milliseconds idle, std::chrono::milliseconds interval) {
  HistoryGuard guard(history);
  history.checkpoint_idle = idle;
  history.checkpoint_interval = interval;
}

void history_set_listener(HistoryContext& history, ProjectEmitter listener) {
  HistoryGuard guard(history);
  history.listener = std::move(listener);
}

void history_stop_job(HistoryContext& history) {
  {
    // Passing through the mutex keeps the notification from falling between the job's check under
    // this lock and its wait.
    std::lock_guard lock(history.job_mutex);
  }
  history.job_wake.notify_all();
  if (history.job.joinable() && history.job.get_id() != std::this_thread::get_id()) history.job.join();
}

}  // namespace vorin
