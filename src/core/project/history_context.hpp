#pragma once
// HistoryContext: the project's history as the project's background threads
// share it: the open history (or why there is none), the checkpoint clock and
// timing, the device name, the last history error and the listener that hears
// of new versions.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/ordered_mutex.hpp"
#include "core/files/project_files.hpp"
#include "core/project/project_clock.hpp"
#include "core/project/project_event.hpp"

namespace vorin {

struct ProjectShared;
// The history room's own records, held here by pointer only.
struct ProjectHistory;
struct HistoryErrorRecord;

// The pending-change bookkeeping of the history job.
struct CheckpointClock {
  std::uint64_t seen = 0;       // the write counter as the job last saw it
  std::uint64_t committed = 0;  // the write counter when the last version was made
  std::optional<DateTime> last_change;
  std::optional<DateTime> first_change;  // the first change no version holds yet
  bool pending = false;
};

struct HistoryContext {
  HistoryContext() = default;
  HistoryContext(const HistoryContext&) = delete;
  HistoryContext& operator=(const HistoryContext&) = delete;
  ~HistoryContext();

  // Set when the project is loaded and never changed: read without a lock.
  std::shared_ptr<ProjectShared> state;
  std::shared_ptr<ProjectFs> fs;
  Path root;
  SharedCounter write_counter;
  SharedCounter folder_op_counter;
  std::shared_ptr<std::atomic<bool>> alive;

  // The history's one lock, guarding every field below. A history operation
  // holds it throughout and takes the project lock inside it (the order:
  // docs/conventions.md, "Locks"). Take it through HistoryGuard.
  OrderedMutex mutex{LockRank::History};
  std::shared_ptr<ProjectHistory> history;  // none until set up, or when set-up failed
  std::string history_unavailable = "history is not set up";
  std::shared_ptr<ProjectClock> clock;
  std::optional<std::string> device;
  std::chrono::milliseconds checkpoint_idle{std::chrono::seconds(300)};
  std::chrono::milliseconds checkpoint_interval{std::chrono::seconds(600)};
  CheckpointClock checkpoints;
  std::shared_ptr<HistoryErrorRecord> last_error;  // none when the last operation went well
  ProjectEmitter listener;
  // Events of the operation holding the lock, sent when it is released.
  std::vector<ProjectEvent> outbox;

  // Threads waiting in project_lock.
  std::atomic<int> lock_waiters{0};

  // The history job thread (leaf lock: its wake-up only).
  std::thread job;
  std::mutex job_mutex;
  std::condition_variable job_wake;
};

// The history lock; on release, the events the operation queued go to the
// listener, with no lock of the history held.
class HistoryGuard {
 public:
  explicit HistoryGuard(HistoryContext& context);
  ~HistoryGuard();
  HistoryGuard(const HistoryGuard&) = delete;
  HistoryGuard& operator=(const HistoryGuard&) = delete;

  HistoryContext& context() { return *context_; }
  // Unlocks and sends the queued events; the guard is done with.
  void release();

 private:
  HistoryContext* context_;
  std::unique_lock<OrderedMutex> lock_;
};

void history_set_device(HistoryContext& history, const std::string& device);
void history_set_timing(HistoryContext& history, std::chrono::milliseconds idle, std::chrono::milliseconds interval);
// Installs the listener that hears of each new version.
void history_set_listener(HistoryContext& history, ProjectEmitter listener);
// Stops the history job and waits for it (the running flag must be down).
void history_stop_job(HistoryContext& history);

}  // namespace vorin
