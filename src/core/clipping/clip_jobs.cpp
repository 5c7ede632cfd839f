/*
 * Keeps the cancel flags of running clips in one process-wide map behind a mutex, so that one
 * thread can cancel a clip running on another.
 */
#include "core/clipping/clip_jobs.hpp"

namespace vorin {

void ClipJobs::enter(std::uint32_t job, ClipCancelFlag flag) { flags_[job] = std::move(flag); }

void ClipJobs::leave(std::uint32_t job, const ClipCancelFlag& flag) {
  const auto found = flags_.find(job);
  if (found != flags_.end() && found->second == flag) flags_.erase(found);
}

bool ClipJobs::cancel(std::uint32_t job) {
  const auto found = flags_.find(job);
  if (found == flags_.end()) return false;
  // The entry stays until leave; the clip itself must notice the flag.
  found->second->store(true);
  return true;
}

ClipCancelFlag ClipJobs::flag_of(std::uint32_t job) const {
  const auto found = flags_.find(job);
  return found == flags_.end() ? nullptr : found->second;
}

LockedClipJobs clip_jobs() {
  static ClipJobs jobs;
  static std::mutex mutex;
  return LockedClipJobs(jobs, mutex);
}

ClipJobEntry::ClipJobEntry(std::uint32_t job) : job_(job), flag_(std::make_shared<std::atomic<bool>>(false)) {
  // The temporary guard holds the lock only to the end of this statement.
  clip_jobs()->enter(job_, flag_);
}

ClipJobEntry::~ClipJobEntry() { clip_jobs()->leave(job_, flag_); }

}  // namespace vorin
