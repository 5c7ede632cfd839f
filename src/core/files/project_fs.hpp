#pragma once
// ProjectFs: the one file-system layer through which every project file (and
// every other file the program owns) is read, written, moved, removed, listed
// and watched. Paths are absolute operating-system paths.
//
// The first fifteen operations are required of every implementation; the last
// five have provided behaviour built only on them (atomic writes through a
// ".vorin-tmp" file beside the target, renames retried while the target is busy).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/files/fs_entry.hpp"
#include "core/files/fs_result.hpp"
#include "core/files/held_lock.hpp"
#include "platform/watch/fs_event.hpp"

namespace vorin {

using Path = std::filesystem::path;

inline constexpr std::string_view kTmpSuffix = ".vorin-tmp";
inline constexpr const char* kFileTooLarge = "file too large";
// The most a whole-file read takes: past it the file is refused as "file too large".
inline constexpr std::uint64_t kWholeFileReadCap = 1024ull * 1024 * 1024;

// A temporary name beside the target, new for every call and ending in ".vorin-tmp"
// (notes/a.md gives notes/a.md.<process>-<number>.vorin-tmp), so that two writers,
// in one process or two, never share one.
Path tmp_path_for(const Path& target);

// A whole read together with the stamp of the file it came from, taken on the open
// file before its bytes were read.
struct StampedBytes {
  std::string bytes;
  std::optional<FileStamp> stamp;
};

// A folder's entries as list_dir answers them, and how many it left out.
struct FolderListing {
  std::vector<FsEntry> entries;
  std::size_t left_out = 0;
};

class ProjectFs {
 public:
  virtual ~ProjectFs() = default;

  // All bytes of the file, a regular file that is not a link ("file too large" past a cap).
  virtual FsResult<std::string> read(const Path& path) = 0;
  // At most max+1 bytes from the start; more than max bytes means the file is larger.
  // A regular file, reached through a link in the last component too (a file the user picked).
  virtual FsResult<std::string> read_capped(const Path& path, std::uint64_t max) = 0;
  // As read_capped, for a regular file that is not a link ("not a regular file" otherwise).
  virtual FsResult<std::string> read_regular_capped(const Path& path, std::uint64_t max) = 0;
  // Creates a fresh file (a stale regular file there is replaced) and writes the bytes durably.
  virtual FsStatus write_new(const Path& path, std::string_view bytes) = 0;
  // One plain rename, no retry.
  virtual FsStatus rename(const Path& from, const Path& to) = 0;
  // Flushes the folder's entries to disk.
  virtual FsStatus sync_dir(const Path& folder) = 0;
  // Creates the folder and every missing parent; an existing folder is no error.
  virtual FsStatus create_dir_all(const Path& folder) = 0;
  // Appends, creating the file when missing, and flushes.
  virtual FsStatus append(const Path& path, std::string_view bytes) = 0;
  // Entries sorted by the bytes of their names; names that are not UTF-8 are skipped.
  virtual FsResult<std::vector<FsEntry>> list_dir(const Path& folder) = 0;
  virtual FsStatus remove_file(const Path& path) = 0;
  // The folder must be empty.
  virtual FsStatus remove_dir(const Path& folder) = 0;
  // Follows links (but none below the root of a handle from within_root); none when
  // the path does not exist.
  virtual FsResult<std::optional<FsEntry>> stat(const Path& path) = 0;
  // True when the path itself is a symbolic link; a missing path is no link.
  virtual FsResult<bool> is_link(const Path& path) = 0;
  // Removes a symbolic link ("not a link" for anything else).
  virtual FsStatus remove_link(const Path& path) = 0;
  // Watches the folder recursively; the handler runs on the watcher's thread once
  // per debounced batch until the handle is dropped.
  virtual FsResult<std::unique_ptr<WatchHandle>> watch(const Path& folder, WatchHandler handler) = 0;

  // A handle on the same files that never passes through a symbolic link below
  // `root` (the root itself may be one); none when this one has no such form.
  virtual std::shared_ptr<ProjectFs> within_root(const Path& root);

  // Provided behaviour.

  // As read_regular_capped, with the stamp of the opened file; here without one.
  virtual FsResult<StampedBytes> read_regular_stamped(const Path& path, std::uint64_t max);
  // Each named file of `folder` read as read_regular_stamped reads `folder / name`,
  // answered in the order of `names`; a layer that can opens the folder once for all.
  virtual std::vector<FsResult<StampedBytes>> read_regular_stamped_in(const Path& folder,
                                                                      const std::vector<std::string>& names,
                                                                      std::uint64_t max);
  // The names of list_dir's entries, sorted the same way; a layer that can skips the
  // stat of each entry.
  virtual FsResult<std::vector<std::string>> list_names(const Path& folder);
  // The same names in no set order (the order a layer finds them in), for telling
  // which names are taken.
  virtual FsResult<std::vector<std::string>> list_names_unordered(const Path& folder);
  // list_dir, with how many entries it left out for names that are not UTF-8 (a
  // layer that cannot tell answers none left out).
  virtual FsResult<FolderListing> list_dir_counted(const Path& folder);

  // Swaps the two names atomically (both must exist). Implementations that cannot
  // answer EINVAL, and callers then fall back to a plain rename.
  virtual FsStatus exchange(const Path& a, const Path& b);
  // The permission bits of the file (following links); none when it is missing or
  // when the implementation does not know them.
  virtual FsResult<std::optional<unsigned>> file_mode(const Path& path);
  // Sets the permission bits; a no-op where the implementation keeps none.
  virtual FsStatus set_mode(const Path& path, unsigned mode);
  // Removes the temporary files of writes of `target` left by processes that have
  // ended (a write killed midway); a no-op where the implementation cannot tell.
  virtual void remove_stale_temps(const Path& target);
  // As remove_stale_temps for each named file of `folder`; a layer that can lists
  // the folder once for all of them.
  virtual void remove_stale_temps_of(const Path& folder, const std::vector<std::string>& names);
  // Takes the exclusive advisory lock on the file or folder without waiting
  // (EWOULDBLOCK while another process holds it); null where the implementation
  // takes no locks.
  virtual FsResult<std::shared_ptr<HeldLock>> hold_lock(const Path& path);
  // As write_new, leaving the flush of the file's bytes to flush_files; here it flushes.
  virtual FsStatus write_new_unflushed(const Path& path, std::string_view bytes);
  // Flushes the bytes of the named files (written by write_new_unflushed) together;
  // here nothing is left to flush.
  virtual FsStatus flush_files(const std::vector<Path>& paths);

  // The delays between the tries of a rename whose target is busy: 50, 100, 150, 200 ms.
  virtual std::vector<std::chrono::milliseconds> retry_delays();
  // Writes the bytes to a fresh temporary name beside the target (tmp_path_for), renames
  // it over the target (retrying while busy) and flushes the folder. The target is the old or the new bytes, never a mix.
  // A file that is replaced keeps its permission bits; one without its owner's write
  // bit is not replaced (permission denied).
  virtual Status write_atomic(const Path& path, std::string_view bytes);
  // As write_atomic, but the folder is neither flushed nor cleared of stale temporary
  // files: the caller does both once after a run of writes into it
  // (remove_stale_temps_of, then sync_dir), before it reports any of them done.
  Status write_atomic_folder_unsynced(const Path& path, std::string_view bytes);
  // As write_atomic, but only over a file that still holds `expected`: it is read again
  // just before the swap, and what the swap displaced is read back; when either is not
  // `expected` (or the file is gone) the target is left as the other writer made it and
  // the answer is false. Without exchange support the read just before the rename is
  // the last check.
  virtual Result<bool> write_atomic_if(const Path& path, std::string_view bytes, std::string_view expected);

  // The three steps of an atomic write split, so that many files are flushed together:
  // stage_write writes a fresh temporary beside the target (answered), unflushed; once
  // flush_files has flushed every staged temporary, swap_staged_if puts one in place as
  // write_atomic_if would (only over a file still holding `expected`) and rename_staged
  // as write_atomic would; neither settles the folder, which the caller flushes once
  // (remove_stale_temps_of, then sync_dir) after its last change there.
  // `keep_mode` gives the temporary the bits of the file it replaces; a file its owner
  // may not write is refused (permission denied), and with `require_target` a missing
  // one is answered none. Once swap_staged_if has put a file in place, `staged` holds
  // what it displaced, for the caller to remove (remove_file): freeing a file waits on
  // the disk, and many are freed together.
  Result<std::optional<Path>> stage_write(const Path& path, std::string_view bytes, bool require_target);
  Result<bool> swap_staged_if(const Path& staged, const Path& path, std::string_view bytes, std::string_view expected);
  Status rename_staged(const Path& staged, const Path& path);
  // Moves `from` (holding `bytes`) onto `to` as write_atomic_if writes: only while `to`
  // still holds `expected`; false, with both files left as they were, otherwise.
  Result<bool> rename_if(const Path& from, const Path& to, std::string_view bytes, std::string_view expected);
  // As write_atomic; implementations may create the temporary file readable by the owner only.
  virtual Status write_atomic_private(const Path& path, std::string_view bytes);
  virtual Status rename_retrying(const Path& from, const Path& to);
  // Asks keep_going before every try: false when it declined, true when the rename took place.
  virtual Result<bool> rename_retrying_while(const Path& from, const Path& to,
                                             const std::function<bool()>& keep_going);

 protected:
  // The swap behind write_atomic_if, rename_if and swap_staged_if; a refused `from` is
  // removed unless `keep_refused`. A swap of a batch (`in_batch`) leaves the folder
  // unsettled and what it displaced (then at `from`) for the batch to remove.
  Result<bool> swap_in_if(const Path& from, const Path& path, std::string_view bytes, std::string_view expected,
                          bool keep_refused, bool in_batch = false);
  // The atomic write with the temporary file written by `write_tmp`.
  Status write_atomic_with(const Path& path, std::string_view bytes,
                           const std::function<FsStatus(const Path&, std::string_view)>& write_tmp,
                           bool keep_mode = true, bool settle_folder = true);

 private:
  // The exchange, retried while busy like a rename.
  FsStatus exchange_retrying(const Path& a, const Path& b);
};

}  // namespace vorin
