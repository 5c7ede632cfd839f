#pragma once
// Events raised while the project lock is held wait here until the lock is
// released; then `take` hands them over in the order they were raised.
// Not locked itself: it lives in the locked project state.

#include <utility>
#include <vector>

#include "core/events/project_event.hpp"

namespace vorin {

class ProjectEventQueue {
 public:
  void push(ProjectEvent event) { events_.push_back(std::move(event)); }
  bool empty() const { return events_.empty(); }
  std::vector<ProjectEvent> take() { return std::exchange(events_, {}); }

 private:
  std::vector<ProjectEvent> events_;
};

}  // namespace vorin
