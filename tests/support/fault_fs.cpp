/*
 * Wraps a real disk file system so that a test can fail chosen operations or act at a chosen
 * moment. The operations that can be made to fail go first through enter, which logs the call,
 * takes a waiting one-time action and the next queued result, runs the action and hands back the
 * error, if there is one. The disk is reached only when there is none. One mutex guards the log,
 * the queues and the actions, and it is released before an action runs.
 */
#include "support/fault_fs.hpp"

#include <signal.h>

namespace vorin::test {

void FaultFs::fail(FsOp op, int error_number, int times) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < times; ++i) failures_[op].push_back(error_number);
}

// Zeros stand for calls that pass: with passes = 2 the queue gains 0, 0, error_number, so the
// third call fails. Entries already queued for the operation are used up before these.
void FaultFs::fail_after(FsOp op, int error_number, int passes) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < passes; ++i) failures_[op].push_back(0);
  failures_[op].push_back(error_number);
}

// Passes queued by fail_after count as pending too until they are used up. A spent queue stays in
// the map, so each one is checked for being empty.
bool FaultFs::failures_pending() const {
  std::lock_guard lock(mutex_);
  for (const auto& [op, queue] : failures_) {
    if (!queue.empty()) return true;
  }
  return false;
}

void FaultFs::clear_failures() {
  std::lock_guard lock(mutex_);
  failures_.clear();
}

std::vector<FaultFs::Call> FaultFs::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// Takes no lock of its own: calls() locks and returns a copy, and holding the mutex around it
// would deadlock.
std::vector<FaultFs::Call> FaultFs::calls_of(FsOp op) const {
  std::vector<Call> out;
  for (const auto& c : calls()) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

std::optional<OsError> FaultFs::enter(FsOp op, const Path& path) {
  std::function<void()> action;
  std::optional<OsError> failure;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(Call{op, path, std::chrono::steady_clock::now()});
    if (auto found = before_.find(op); found != before_.end()) {
      action = std::move(found->second);
      before_.erase(found);
    }
    // Skipped when before_next supplied an action, so a call runs at most one and the placed ones
    // wait for a later call. The predicate runs under the mutex and must not call back into this
    // object.
    for (auto placed = before_at_.begin(); !action && placed != before_at_.end(); ++placed) {
      if (placed->op != op || !placed->where(path)) continue;
      action = std::move(placed->action);
      before_at_.erase(placed);
      break;
    }
    auto& queue = failures_[op];
    if (!queue.empty()) {
      // A zero lets the call through but is popped like an error, so each call uses up one entry.
      if (queue.front() != 0) failure = OsError::from_errno(queue.front());
      queue.pop_front();
    }
  }
  // With the lock released, the action may use this object, as kill_before_nth does to arm itself
  // again. This call's result is already taken, so a failure the action queues meets a later call.
  if (action) action();
  return failure;
}

void FaultFs::before_next_at(FsOp op, std::function<bool(const Path&)> where, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  before_at_.push_back(PlacedAction{op, std::move(where), std::move(action)});
}

// Replaces an action for the same operation that has not run yet, whereas before_next_at keeps its
// actions in order.
void FaultFs::before_next(FsOp op, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  before_[op] = std::move(action);
}

// A macro, because it has to return from the method that uses it; the error converts to FsResult
// and FsStatus alike.
#define VORIN_FAULT(op, path)            \
  if (auto failure = enter(op, path)) { \
    return *failure;                     \
  }

FsResult<std::string> FaultFs::read(const Path& p) {
  VORIN_FAULT(FsOp::Read, p);
  return disk_.read(p);
}
FsResult<std::string> FaultFs::read_capped(const Path& p, std::uint64_t max) {
  VORIN_FAULT(FsOp::ReadCapped, p);
  return disk_.read_capped(p, max);
}
FsResult<std::string> FaultFs::read_regular_capped(const Path& p, std::uint64_t max) {
  VORIN_FAULT(FsOp::ReadRegularCapped, p);
  return disk_.read_regular_capped(p, max);
}
FsResult<StampedBytes> FaultFs::read_regular_stamped(const Path& p, std::uint64_t max) {
  // Leaves before the fault check, so failures queued for ReadRegularStamped stay pending until
  // pass_stamps is called.
  if (!pass_stamps_) return ProjectFs::read_regular_stamped(p, max);
  VORIN_FAULT(FsOp::ReadRegularStamped, p);
  return disk_.read_regular_stamped(p, max);
}
FsStatus FaultFs::write_new(const Path& p, std::string_view bytes) {
  VORIN_FAULT(FsOp::WriteNew, p);
  return disk_.write_new(p, bytes);
}
FsStatus FaultFs::rename(const Path& from, const Path& to) {
  VORIN_FAULT(FsOp::Rename, from);
  return disk_.rename(from, to);
}
FsStatus FaultFs::sync_dir(const Path& p) {
  VORIN_FAULT(FsOp::SyncDir, p);
  return disk_.sync_dir(p);
}
FsStatus FaultFs::create_dir_all(const Path& p) {
  VORIN_FAULT(FsOp::CreateDirAll, p);
  return disk_.create_dir_all(p);
}
FsStatus FaultFs::append(const Path& p, std::string_view bytes) {
  VORIN_FAULT(FsOp::Append, p);
  return disk_.append(p, bytes);
}
FsResult<std::vector<FsEntry>> FaultFs::list_dir(const Path& p) {
  VORIN_FAULT(FsOp::ListDir, p);
  return disk_.list_dir(p);
}
FsResult<FolderListing> FaultFs::list_dir_counted(const Path& p) {
  // Shares its queue and log entries with list_dir: a failure queued for ListDir meets whichever
  // of the two is called first.
  VORIN_FAULT(FsOp::ListDir, p);
  return disk_.list_dir_counted(p);
}
FsStatus FaultFs::remove_file(const Path& p) {
  VORIN_FAULT(FsOp::RemoveFile, p);
  return disk_.remove_file(p);
}
FsStatus FaultFs::remove_dir(const Path& p) {
  VORIN_FAULT(FsOp::RemoveDir, p);
  return disk_.remove_dir(p);
}
FsResult<std::optional<FsEntry>> FaultFs::stat(const Path& p) {
  VORIN_FAULT(FsOp::Stat, p);
  return disk_.stat(p);
}
FsResult<bool> FaultFs::is_link(const Path& p) {
  VORIN_FAULT(FsOp::IsLink, p);
  return disk_.is_link(p);
}
FsStatus FaultFs::remove_link(const Path& p) {
  VORIN_FAULT(FsOp::RemoveLink, p);
  return disk_.remove_link(p);
}
FsResult<std::unique_ptr<WatchHandle>> FaultFs::watch(const Path& p, WatchHandler handler) {
  VORIN_FAULT(FsOp::Watch, p);
  return disk_.watch(p, std::move(handler));
}
FsStatus FaultFs::exchange(const Path& a, const Path& b) {
  VORIN_FAULT(FsOp::Exchange, a);
  return disk_.exchange(a, b);
}
FsResult<std::optional<unsigned>> FaultFs::file_mode(const Path& p) { return disk_.file_mode(p); }
FsStatus FaultFs::set_mode(const Path& p, unsigned mode) { return disk_.set_mode(p, mode); }
FsResult<std::shared_ptr<HeldLock>> FaultFs::hold_lock(const Path& p) { return disk_.hold_lock(p); }
void FaultFs::remove_stale_temps(const Path& target) { disk_.remove_stale_temps(target); }

void FaultFs::remove_stale_temps_of(const Path& folder, const std::vector<std::string>& names) {
  disk_.remove_stale_temps_of(folder, names);
}

#undef VORIN_FAULT

// With n = 3 the first call arms n = 2, the second arms n = 1 and the third raises the signal. It
// uses the operation's single before_next slot, so another before_next for it would break the
// count, and `faults` must outlive the armed action.
void kill_before_nth(FaultFs& faults, FsOp op, int n) {
  if (n <= 1) {
    faults.before_next(op, [] { ::raise(SIGKILL); });
    return;
  }
  faults.before_next(op, [&faults, op, n] { kill_before_nth(faults, op, n - 1); });
}

}  // namespace vorin::test
