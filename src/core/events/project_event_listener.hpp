#pragma once
// The listener slot of an open project: where threads that hold only the
// project's shared context (the history job, sync-conflict handling) find the
// event callback. The slot's mutex is held only to copy the callback; the
// callback runs after it is released.

#include <mutex>
#include <utility>

#include "core/events/project_event.hpp"

namespace vorin {

class ProjectEventListener {
 public:
  // Installs the callback, dropping the one before.
  void set(SharedProjectEventCallback callback) {
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
  }
  SharedProjectEventCallback get() const {
    std::lock_guard lock(mutex_);
    return callback_;
  }
  // Sends the event, or drops it when no callback is installed.
  void emit(ProjectEvent event) const {
    const SharedProjectEventCallback callback = get();
    if (callback && *callback) (*callback)(std::move(event));
  }

 private:
  mutable std::mutex mutex_;
  SharedProjectEventCallback callback_;
};

}  // namespace vorin
