#pragma once
// The running clips of the process: job number to cancel flag. The clip command enters its
// flag when it starts and leaves when it ends; the cancel command sets the flag of a number.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace vorin {

using ClipCancelFlag = std::shared_ptr<std::atomic<bool>>;

class ClipJobs {
 public:
  // A later clip with the same number takes the number over.
  void enter(std::uint32_t job, ClipCancelFlag flag);
  // Removes the entry only while it still holds `flag`: a second clip that took the
  // number over stays cancellable when the first ends.
  void leave(std::uint32_t job, const ClipCancelFlag& flag);
  // Sets the flag of the job; false when no clip runs under that number.
  bool cancel(std::uint32_t job);
  ClipCancelFlag flag_of(std::uint32_t job) const;

 private:
  std::map<std::uint32_t, ClipCancelFlag> flags_;
};

// The registry, locked for as long as the guard lives.
class LockedClipJobs {
 public:
  LockedClipJobs(ClipJobs& jobs, std::mutex& mutex) : lock_(mutex), jobs_(jobs) {}
  ClipJobs* operator->() { return &jobs_; }
  ClipJobs& operator*() { return jobs_; }

 private:
  std::unique_lock<std::mutex> lock_;
  ClipJobs& jobs_;
};

LockedClipJobs clip_jobs();

// Enters a fresh flag for the job and leaves with it when dropped.
class ClipJobEntry {
 public:
  explicit ClipJobEntry(std::uint32_t job);
  ~ClipJobEntry();
  ClipJobEntry(const ClipJobEntry&) = delete;
  ClipJobEntry& operator=(const ClipJobEntry&) = delete;
  const ClipCancelFlag& flag() const { return flag_; }

 private:
  std::uint32_t job_;
  ClipCancelFlag flag_;
};

}  // namespace vorin
