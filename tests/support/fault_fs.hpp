#pragma once
// A ProjectFs for tests: forwards to the disk, logs every call and fails the
// calls it was told to fail with a chosen error number.

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "core/files/disk_fs.hpp"

namespace vorin::test {

enum class FsOp {
  Read, ReadCapped, ReadRegularCapped, WriteNew, Rename, SyncDir, CreateDirAll, Append,
  ListDir, RemoveFile, RemoveDir, Stat, IsLink, RemoveLink, Watch, Exchange, ReadRegularStamped,
};

class FaultFs final : public ProjectFs {
 public:
  struct Call {
    FsOp op;
    Path path;
    std::chrono::steady_clock::time_point at;
  };

  // The next `times` calls of `op` fail with `error_number` (queued after earlier ones).
  void fail(FsOp op, int error_number, int times = 1);
  // The call of `op` after the next `passes` ones fails with `error_number`.
  void fail_after(FsOp op, int error_number, int passes);
  // Some queued failure has not been met yet.
  bool failures_pending() const;
  void clear_failures();
  std::vector<Call> calls() const;
  std::vector<Call> calls_of(FsOp op) const;

  FsResult<std::string> read(const Path& path) override;
  FsResult<std::string> read_capped(const Path& path, std::uint64_t max) override;
  FsResult<std::string> read_regular_capped(const Path& path, std::uint64_t max) override;
  // Without pass_stamps, as the provided behaviour (a read_regular_capped, no stamp).
  FsResult<StampedBytes> read_regular_stamped(const Path& path, std::uint64_t max) override;
  // Stamped reads reach the disk with their stamps (logged as ReadRegularStamped).
  void pass_stamps() { pass_stamps_ = true; }
  FsStatus write_new(const Path& path, std::string_view bytes) override;
  FsStatus rename(const Path& from, const Path& to) override;
  FsStatus sync_dir(const Path& folder) override;
  FsStatus create_dir_all(const Path& folder) override;
  FsStatus append(const Path& path, std::string_view bytes) override;
  FsResult<std::vector<FsEntry>> list_dir(const Path& folder) override;
  FsResult<FolderListing> list_dir_counted(const Path& folder) override;
  FsStatus remove_file(const Path& path) override;
  FsStatus remove_dir(const Path& folder) override;
  FsResult<std::optional<FsEntry>> stat(const Path& path) override;
  FsResult<bool> is_link(const Path& path) override;
  FsStatus remove_link(const Path& path) override;
  FsResult<std::unique_ptr<WatchHandle>> watch(const Path& folder, WatchHandler handler) override;
  FsStatus exchange(const Path& a, const Path& b) override;
  // Not logged: asked by every atomic write.
  FsResult<std::optional<unsigned>> file_mode(const Path& path) override;
  FsStatus set_mode(const Path& path, unsigned mode) override;
  FsResult<std::shared_ptr<HeldLock>> hold_lock(const Path& path) override;
  void remove_stale_temps(const Path& target) override;
  void remove_stale_temps_of(const Path& folder, const std::vector<std::string>& names) override;

  // Runs `action` once, just before the next call of `op` reaches the disk (as
  // another program acting at that moment would).
  void before_next(FsOp op, std::function<void()> action);
  // The same for the next call of `op` on a path that `where` accepts.
  void before_next_at(FsOp op, std::function<bool(const Path&)> where, std::function<void()> action);

 private:
  // Logs the call; the error to fail it with, if one is queued.
  std::optional<OsError> enter(FsOp op, const Path& path);

  DiskFs disk_;
  bool pass_stamps_ = false;
  mutable std::mutex mutex_;
  std::map<FsOp, std::deque<int>> failures_;
  std::vector<Call> calls_;
  std::map<FsOp, std::function<void()>> before_;
  struct PlacedAction {
    FsOp op;
    std::function<bool(const Path&)> where;
    std::function<void()> action;
  };
  std::vector<PlacedAction> before_at_;
};

// Arms `faults` so that the process kills itself (SIGKILL) just before the n-th call
// of `op` from now: a writer ended at that point (run it in a child of its own).
void kill_before_nth(FaultFs& faults, FsOp op, int n);

}  // namespace vorin::test
