#include "core/history/history_context.hpp"

namespace vorin {

void history_set_device(HistoryContext& history, const std::string& device) {
  std::lock_guard lock(history.mutex);
  history.device = device;
}

DateTime history_clock_now(HistoryContext& history) {
  std::shared_ptr<ProjectClock> clock;
  {
    std::lock_guard lock(history.mutex);
    clock = history.clock;
  }
  return clock->now_local();
}

}  // namespace vorin
