#pragma once
// AiJobTable: the cancellable AI jobs of one kind (writing tasks, memory
// builds, sign-ins) by the job number the front end chose. A job registers
// and gets a shared cancel flag; the cancel command sets it. A cancel that
// comes before its job registered is remembered for 60 seconds and handed to
// a job of that number registering in time.
//
// One mutex guards both maps, held for one lookup or insertion: registering
// (taking a fresh early cancel, inserting the job) and cancelling (setting a
// registered job's flag, else recording the cancel) are each one step, so a
// cancel racing a registration always reaches the job.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vorin {

using AiJobClock = std::function<std::chrono::steady_clock::time_point()>;
using AiCancelFlag = std::shared_ptr<std::atomic<bool>>;

// How long a cancel for a job not yet registered is kept.
inline constexpr std::chrono::seconds ai_early_cancel_keep{60};

struct AiJobTable {
  explicit AiJobTable(AiJobClock clock = [] { return std::chrono::steady_clock::now(); })
      : clock(std::move(clock)) {}

  AiJobClock clock;
  std::mutex mutex;  // leaf: guards both maps
  std::unordered_map<std::uint32_t, AiCancelFlag> running;
  std::unordered_map<std::uint32_t, std::chrono::steady_clock::time_point> early_cancels;
};

// The job's cancel flag, already set when a cancel for it came less than 60 s
// ago. An older entry of the same number is replaced.
AiCancelFlag register_ai_job(AiJobTable& table, std::uint32_t job);

// Sets the flag of the registered job, or remembers the cancel (sweeping
// early cancels 60 s old or older).
void cancel_ai_job(AiJobTable& table, std::uint32_t job);

// Removes the job's entry; the job keeps its own handle on the flag.
void unregister_ai_job(AiJobTable& table, std::uint32_t job);

}  // namespace vorin
