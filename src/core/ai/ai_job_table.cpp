/*
 * Keeps running jobs' cancel flags and the cancels that found no job, so either side may come
 * first.
 */
#include "core/ai/ai_job_table.hpp"

#include <mutex>

namespace vorin {

// The clock is read before the lock is taken: nothing but the maps' own work
// runs under it.
AiCancelFlag register_ai_job(AiJobTable& table, std::uint32_t job) {
  const auto now = table.clock();
  std::lock_guard lock(table.mutex);
  bool cancelled = false;
  const auto early = table.early_cancels.find(job);
  if (early != table.early_cancels.end()) {
    // A cancel 59 s old starts the job cancelled, one exactly 60 s old doesn't. The entry goes
    // either way, so it can't hit a second job.
    cancelled = now - early->second < ai_early_cancel_keep;
    table.early_cancels.erase(early);
  }
  auto flag = std::make_shared<std::atomic<bool>>(cancelled);
  table.running.insert_or_assign(job, flag);
  return flag;
}

void cancel_ai_job(AiJobTable& table, std::uint32_t job) {
  const auto now = table.clock();
  std::lock_guard lock(table.mutex);
  const auto running = table.running.find(job);
  if (running != table.running.end()) {
    running->second->exchange(true);
    return;
  }
  // Without this sweep, cancels whose job never registers would pile up.
  std::erase_if(table.early_cancels, [&](const auto& entry) { return now - entry.second >= ai_early_cancel_keep; });
  table.early_cancels.insert_or_assign(job, now);
}

void unregister_ai_job(AiJobTable& table, std::uint32_t job) {
  std::lock_guard lock(table.mutex);
  table.running.erase(job);
}

}  // namespace vorin
