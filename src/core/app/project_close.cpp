/*
 * Counts closes in progress and lets the exit step wait until none is left. Each guard adds one to
 * a shared counter and takes it away when dropped; the waiting thread sleeps on the counter's
 * condition variable and looks at the count again after each wake.
 */
#include "core/app/project_close.hpp"

#include "base/log_line.hpp"

namespace vorin {

ProjectCloseGuard::ProjectCloseGuard(std::shared_ptr<CloseCounter> counter) : counter_(std::move(counter)) {
  std::lock_guard lock(counter_->mutex);
  ++counter_->count;
}

ProjectCloseGuard& ProjectCloseGuard::operator=(ProjectCloseGuard&& other) noexcept {
  if (this != &other) {
    // The old count is given back first; overwriting counter_ alone would leave it raised for
    // good.
    release();
    counter_ = std::move(other.counter_);
  }
  return *this;
}

ProjectCloseGuard::~ProjectCloseGuard() { release(); }

void ProjectCloseGuard::release() {
  if (!counter_) return;
  {
    std::lock_guard lock(counter_->mutex);
    if (counter_->count > 0) --counter_->count;
  }
  counter_->changed.notify_all();
  counter_.reset();
}

ProjectCloseGuard begin_project_close(const std::shared_ptr<CloseCounter>& counter) {
  return ProjectCloseGuard(counter);
}

void close_project_on_exit(const std::shared_ptr<CloseCounter>& counter, const CloseOpenProject& close_open_project,
                           std::chrono::milliseconds wait) {
  {
    // This guard ends with its block, before the wait below, which would otherwise count this
    // close and run to the deadline.
    ProjectCloseGuard own = begin_project_close(counter);
    if (close_open_project) {
      if (auto closed = close_open_project(); closed && !closed->ok())
        log_line("project not closed cleanly: " + closed->error().display());
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::unique_lock lock(counter->mutex);
  while (counter->count != 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      lock.unlock();
      log_line("a project close still runs; exiting without it");
      return;
    }
    // Only the time left is waited: with 15 s and a wake after 6 s, 9 s remain.
    counter->changed.wait_for(lock, deadline - now);
  }
}

}  // namespace vorin
