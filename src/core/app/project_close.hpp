#pragma once
// The count of project closes in progress and the exit step that waits for them.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "base/result.hpp"

namespace vorin {

// Closes in progress, shared by reference so that a close on another thread can hold it.
struct CloseCounter {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t count = 0;
};

// Proof that one close is in progress; dropping it ends that close and wakes every waiter.
class ProjectCloseGuard {
 public:
  explicit ProjectCloseGuard(std::shared_ptr<CloseCounter> counter);
  ProjectCloseGuard(ProjectCloseGuard&& other) noexcept = default;
  ProjectCloseGuard& operator=(ProjectCloseGuard&& other) noexcept;
  ProjectCloseGuard(const ProjectCloseGuard&) = delete;
  ProjectCloseGuard& operator=(const ProjectCloseGuard&) = delete;
  ~ProjectCloseGuard();

 private:
  void release();
  std::shared_ptr<CloseCounter> counter_;
};

ProjectCloseGuard begin_project_close(const std::shared_ptr<CloseCounter>& counter);

// Takes the open project out of the open-project slot and closes it on this thread; nothing
// when no project was open, else the result of the close.
using CloseOpenProject = std::function<std::optional<Status>()>;

inline constexpr std::chrono::seconds kExitCloseWait{15};

// The exit step: closes the open project (logging "project not closed cleanly: {}" on failure),
// then waits at most `wait` for closes still running elsewhere, logging
// "a project close still runs; exiting without it" when they outlast it.
void close_project_on_exit(const std::shared_ptr<CloseCounter>& counter, const CloseOpenProject& close_open_project,
                           std::chrono::milliseconds wait = kExitCloseWait);

}  // namespace vorin
