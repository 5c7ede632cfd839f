/*
 * Supplies the shared algorithms for replacing files, built on primitives such as read, write_new,
 * rename and exchange, with plain fallbacks a file system layer can override. An unconditional
 * write goes to a temporary beside the target, takes over the old file's mode and is renamed into
 * place. Conditional writes and renames meet in swap_in_if, which exchanges two files and then
 * inspects what came out. A batch splits the same work: stage_write, then flush_files, then
 * swap_staged_if or rename_staged, with folder flushes left to the caller. Renames and exchanges
 * that hit EBUSY are retried on the retry_delays schedule.
 */
#include "core/files/project_fs.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include <cerrno>
#include <thread>

namespace vorin {
namespace {

// Some platforms give ENOTSUP and EOPNOTSUPP different values, so both are tested.
bool is_unsupported(const OsError& error) {
  return error.code == EINVAL || error.code == ENOSYS || error.code == ENOTSUP || error.code == EOPNOTSUPP;
}

// The bits a replaced file keeps, or permission denied for a file its owner may not write.
Result<std::optional<unsigned>> mode_to_keep(ProjectFs& fs, const Path& path) {
  // None means there is no mode to carry over. A mode of 0444 is refused here because a rename
  // needs write permission on the folder, not on the file, and would replace a read-only file
  // without complaint.
  auto mode = fs.file_mode(path);
  if (!mode) return AppError::io(path.string(), mode.error());
  if (mode->has_value() && (**mode & S_IWUSR) == 0) {
    return AppError::io(path.string(), OsError::from_errno(EACCES));
  }
  return *mode;
}

// A rename changes the folder's entries, so the folder must be flushed before the new name is sure
// to survive a power loss. A bare file name has an empty parent and is skipped.
Status sync_parent(ProjectFs& fs, const Path& path) {
  const Path parent = path.parent_path();
  if (parent.empty()) return {};
  auto synced = fs.sync_dir(parent);
  if (!synced) return AppError::io(parent.string(), synced.error());
  return {};
}

}  // namespace

// For "a.md" in process 812, the third call gives "a.md.812-3" plus kTmpSuffix. Staying in the
// target's folder keeps the later rename within one file system; the process id separates running
// programs and the atomic counter separates threads.
Path tmp_path_for(const Path& target) {
  static std::atomic<std::uint64_t> writes{0};
  Path tmp = target;
  tmp += "." + std::to_string(::getpid()) + "-" + std::to_string(writes.fetch_add(1) + 1);
  tmp += std::string(kTmpSuffix);
  return tmp;
}

std::shared_ptr<ProjectFs> ProjectFs::within_root(const Path&) { return nullptr; }

std::vector<std::chrono::milliseconds> ProjectFs::retry_delays() {
  using std::chrono::milliseconds;
  // Four delays allow five attempts, with 500 ms of sleep in total before a busy file is reported.
  return {milliseconds(50), milliseconds(100), milliseconds(150), milliseconds(200)};
}

Status ProjectFs::write_atomic(const Path& path, std::string_view bytes) {
  return write_atomic_with(path, bytes, [this](const Path& tmp, std::string_view b) { return write_new(tmp, b); });
}

Status ProjectFs::write_atomic_folder_unsynced(const Path& path, std::string_view bytes) {
  return write_atomic_with(
      path, bytes, [this](const Path& tmp, std::string_view b) { return write_new(tmp, b); }, true, false);
}

Status ProjectFs::write_atomic_private(const Path& path, std::string_view bytes) { return write_atomic(path, bytes); }

// EINVAL counts as unsupported, which sends swap_in_if to its plain rename.
FsStatus ProjectFs::exchange(const Path&, const Path&) { return OsError::from_errno(EINVAL); }

// Callers take none as "no file": write_atomic_if then returns false, and stage_write refuses when
// a target is required. A layer that supports those must report real modes.
FsResult<std::optional<unsigned>> ProjectFs::file_mode(const Path&) { return std::optional<unsigned>(); }

FsResult<StampedBytes> ProjectFs::read_regular_stamped(const Path& path, std::uint64_t max) {
  auto bytes = read_regular_capped(path, max);
  if (!bytes) return bytes.error();
  return StampedBytes{std::move(bytes).value(), std::nullopt};
}

// Results line up with `names`, and a failed read fills its own slot without stopping the rest.
std::vector<FsResult<StampedBytes>> ProjectFs::read_regular_stamped_in(const Path& folder,
                                                                      const std::vector<std::string>& names,
                                                                      std::uint64_t max) {
  std::vector<FsResult<StampedBytes>> reads;
  reads.reserve(names.size());
  for (const std::string& name : names) reads.push_back(read_regular_stamped(folder / name, max));
  return reads;
}

FsResult<std::vector<std::string>> ProjectFs::list_names(const Path& folder) {
  auto entries = list_dir(folder);
  if (!entries) return entries.error();
  std::vector<std::string> names;
  names.reserve(entries->size());
  for (FsEntry& entry : *entries) names.push_back(std::move(entry.name));
  return names;
}

FsStatus ProjectFs::set_mode(const Path&, unsigned) { return {}; }

FsResult<std::shared_ptr<HeldLock>> ProjectFs::hold_lock(const Path&) { return std::shared_ptr<HeldLock>(); }

FsResult<std::vector<std::string>> ProjectFs::list_names_unordered(const Path& folder) { return list_names(folder); }

FsResult<FolderListing> ProjectFs::list_dir_counted(const Path& folder) {
  auto entries = list_dir(folder);
  if (!entries) return entries.error();
  return FolderListing{std::move(*entries), 0};
}

void ProjectFs::remove_stale_temps(const Path&) {}

void ProjectFs::remove_stale_temps_of(const Path& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) remove_stale_temps(folder / name);
}

Status ProjectFs::write_atomic_with(const Path& path, std::string_view bytes,
                                    const std::function<FsStatus(const Path&, std::string_view)>& write_tmp,
                                    bool keep_mode, bool settle_folder) {
  // Read before the temporary exists, so a refusal leaves nothing to remove.
  const auto mode = TRY(mode_to_keep(*this, path));
  const Path tmp = tmp_path_for(path);
  // A failed temporary write leaves the temporary file; the next write replaces it.
  auto written = write_tmp(tmp, bytes);
  if (!written) return AppError::io(tmp.string(), written.error());
  if (keep_mode && mode) {
    // Set before the rename, so the file never appears under its real name with the temporary's
    // permissions.
    if (auto set = set_mode(tmp, *mode); !set) {
      (void)remove_file(tmp);
      return AppError::io(tmp.string(), set.error());
    }
  }
  auto renamed = rename_retrying(tmp, path);
  if (!renamed) {
    (void)remove_file(tmp);
    return renamed;
  }
  if (!settle_folder) return {};
  remove_stale_temps(path);
  return sync_parent(*this, path);
}

FsStatus ProjectFs::exchange_retrying(const Path& a, const Path& b) {
  const auto delays = retry_delays();
  for (std::size_t attempt = 0;; ++attempt) {
    auto swapped = exchange(a, b);
    if (swapped || swapped.error().code != EBUSY || attempt >= delays.size()) return swapped;
    std::this_thread::sleep_for(delays[attempt]);
  }
}

// On success the new bytes are at `path`. On a mismatch the result is false, and `from` is removed
// unless `keep_refused` asks for it to stay. `in_batch` leaves both the folder flush and the
// displaced file to the caller.
Result<bool> ProjectFs::swap_in_if(const Path& from, const Path& path, std::string_view bytes,
                                   std::string_view expected, bool keep_refused, bool in_batch) {
  const auto settle = [&]() -> Status {
    if (in_batch) return {};
    remove_stale_temps(path);
    return sync_parent(*this, path);
  };
  const auto refuse = [&] {
    if (!keep_refused) (void)remove_file(from);
  };
  // The last look before the swap: a save by another program since the caller's read wins.
  auto current = read(path);
  if (!current || *current != expected) {
    refuse();
    // A missing file is a mismatch, not an error; other read failures are reported.
    if (!current && current.error().code != ENOENT) return AppError::io(path.string(), current.error());
    return false;
  }
  auto swapped = exchange_retrying(from, path);
  if (!swapped) {
    if (is_unsupported(swapped.error())) {
      // With no exchange available, the read above is the sole comparison. The rename consumes
      // `from`, so no displaced file remains.
      if (auto renamed = rename_retrying(from, path); !renamed) {
        refuse();
        return std::move(renamed).error();
      }
      TRY(settle());
      return true;
    }
    refuse();
    // One of the two names vanished after the read, which counts as a change by another program.
    if (swapped.error().code == ENOENT) return false;
    if (swapped.error().code == EBUSY) return AppError::busy(path.string());
    return AppError::io(path.string(), swapped.error());
  }
  // `from` now holds what the swap displaced.
  auto displaced = read(from);
  if (displaced && *displaced == expected) {
    if (!in_batch) (void)remove_file(from);
    TRY(settle());
    return true;
  }
  // Another program saved between the last look and the swap: its file goes back.
  if (auto back = exchange_retrying(from, path); !back) return AppError::io(path.string(), back.error());
  // Say A was expected but B was saved just before the swap: ours lands at `path`, B at `from`,
  // and swapping back restores B. If C was saved over ours meanwhile, the swap back leaves C at
  // `from`, so it is renamed over the older B.
  auto ours = read(from);
  if (ours && *ours == bytes) {
    refuse();
  } else if (auto renamed = rename_retrying(from, path); !renamed) {
    // A still newer save landed after the swap: it stays the file.
    return std::move(renamed).error();
  }
  if (!in_batch) TRY(sync_parent(*this, path));
  return false;
}

Result<bool> ProjectFs::write_atomic_if(const Path& path, std::string_view bytes, std::string_view expected) {
  const auto mode = TRY(mode_to_keep(*this, path));
  if (!mode) return false;  // gone since it was read
  const Path tmp = tmp_path_for(path);
  auto written = write_new(tmp, bytes);
  if (!written) return AppError::io(tmp.string(), written.error());
  if (auto set = set_mode(tmp, *mode); !set) {
    (void)remove_file(tmp);
    return AppError::io(tmp.string(), set.error());
  }
  return swap_in_if(tmp, path, bytes, expected, false);
}

// Pairs with flush_files below, which does nothing: a layer that really postpones flushing here
// must override both.
FsStatus ProjectFs::write_new_unflushed(const Path& path, std::string_view bytes) { return write_new(path, bytes); }

FsStatus ProjectFs::flush_files(const std::vector<Path>&) { return {}; }

Result<std::optional<Path>> ProjectFs::stage_write(const Path& path, std::string_view bytes, bool require_target) {
  const auto mode = TRY(mode_to_keep(*this, path));
  if (require_target && !mode) return std::optional<Path>();
  const Path tmp = tmp_path_for(path);
  // A failed temporary write leaves the temporary file; the next write replaces it.
  auto written = write_new_unflushed(tmp, bytes);
  if (!written) return AppError::io(tmp.string(), written.error());
  if (mode) {
    if (auto set = set_mode(tmp, *mode); !set) {
      (void)remove_file(tmp);
      return AppError::io(tmp.string(), set.error());
    }
  }
  return std::optional<Path>(tmp);
}

// After a true result by exchange, `staged` holds the displaced file, which the caller removes.
Result<bool> ProjectFs::swap_staged_if(const Path& staged, const Path& path, std::string_view bytes,
                                       std::string_view expected) {
  return swap_in_if(staged, path, bytes, expected, false, true);
}

Status ProjectFs::rename_staged(const Path& staged, const Path& path) {
  auto renamed = rename_retrying(staged, path);
  if (!renamed) (void)remove_file(staged);
  return renamed;
}

// A refusal keeps `from`, since it is the caller's own file and not a temporary.
Result<bool> ProjectFs::rename_if(const Path& from, const Path& to, std::string_view bytes, std::string_view expected) {
  return swap_in_if(from, to, bytes, expected, true);
}

Status ProjectFs::rename_retrying(const Path& from, const Path& to) {
  auto renamed = rename_retrying_while(from, to, [] { return true; });
  if (!renamed) return std::move(renamed).error();
  return {};
}

Result<bool> ProjectFs::rename_retrying_while(const Path& from, const Path& to,
                                              const std::function<bool()>& keep_going) {
  const auto delays = retry_delays();
  for (std::size_t attempt = 0;; ++attempt) {
    // Asked before the first attempt too, so false means nothing was renamed.
    if (!keep_going()) return false;
    auto renamed = rename(from, to);
    if (renamed) return true;
    if (renamed.error().code != EBUSY) return AppError::io(from.string(), renamed.error());
    // The busy error names the destination, while other failures name the source.
    if (attempt >= delays.size()) return AppError::busy(to.string());
    std::this_thread::sleep_for(delays[attempt]);
  }
}

}  // namespace vorin
