/*
 * Changes the device name under the history lock, which guards that field.
 */
#include "core/history/history_context.hpp"

namespace vorin {

void history_set_device(HistoryContext& history, const std::string& device) {
  std::lock_guard lock(history.mutex);
  history.device = device;
}

}  // namespace vorin
