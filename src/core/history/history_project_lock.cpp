/*
 * Takes the project lock, counting the thread in lock_waiters while it waits.
 */
#include "core/history/history_project_lock.hpp"

namespace vorin {

ProjectGuard history_project_lock(HistoryContext& context) {
  context.lock_waiters.fetch_add(1);
  ProjectGuard guard(*context.state);
  context.lock_waiters.fetch_sub(1);
  return guard;
}

}  // namespace vorin
