#pragma once
// DiskFs: ProjectFs on the local disk. Its state is the project root it may be
// bound to and, with a root, the folders below it already swept of stale
// temporaries; every user may make its own handle.

#include <fcntl.h>

#include <optional>

#include "core/files/posix_file.hpp"
#include "core/files/project_fs.hpp"
#include "core/files/swept_folders.hpp"

namespace vorin {

inline constexpr const char* kNotARegularFile = "not a regular file";
inline constexpr const char* kNotALink = "not a link";
inline constexpr const char* kLinkInProject = "a symbolic link inside the project";

// A handle made by within_root never passes through a symbolic link below its
// root (the root itself may be one): each path below it is reached from the
// root one folder at a time, opened with O_NOFOLLOW | O_DIRECTORY, and its last
// component is read, written, listed, renamed or removed relative to that
// folder without being followed. A link on the way is "a symbolic link inside
// the project"; a stat through one answers none, as for a missing path.
//
// Every read opens without blocking (a FIFO never holds it up), reads only a
// regular file (a device or FIFO is "not a regular file") and stops at a cap.
// Only read_capped follows a link in the last component: it reads a file the
// user picked outside the project.
class DiskFs final : public ProjectFs {
 public:
  DiskFs() = default;
  explicit DiskFs(Path root);

  // Not a link; at most kWholeFileReadCap bytes.
  FsResult<std::string> read(const Path& path) override;
  FsResult<std::string> read_capped(const Path& path, std::uint64_t max) override;
  FsResult<std::string> read_regular_capped(const Path& path, std::uint64_t max) override;
  FsResult<StampedBytes> read_regular_stamped(const Path& path, std::uint64_t max) override;
  // The folder is opened once (below the root as any other folder, never through a
  // link; elsewhere following links as a file's path would) and each name is opened
  // in it without following a link.
  std::vector<FsResult<StampedBytes>> read_regular_stamped_in(const Path& folder, const std::vector<std::string>& names,
                                                              std::uint64_t max) override;
  FsStatus write_new(const Path& path, std::string_view bytes) override;
  FsStatus write_new_unflushed(const Path& path, std::string_view bytes) override;
  // Each file opened again (never through a link) and flushed, on several threads.
  FsStatus flush_files(const std::vector<Path>& paths) override;
  FsStatus rename(const Path& from, const Path& to) override;
  FsStatus sync_dir(const Path& folder) override;
  FsStatus create_dir_all(const Path& folder) override;
  FsStatus append(const Path& path, std::string_view bytes) override;
  FsResult<std::vector<FsEntry>> list_dir(const Path& folder) override;
  FsResult<std::vector<std::string>> list_names(const Path& folder) override;
  FsResult<std::vector<std::string>> list_names_unordered(const Path& folder) override;
  FsResult<FolderListing> list_dir_counted(const Path& folder) override;
  FsStatus remove_file(const Path& path) override;
  FsStatus remove_dir(const Path& folder) override;
  FsResult<std::optional<FsEntry>> stat(const Path& path) override;
  FsResult<bool> is_link(const Path& path) override;
  FsStatus remove_link(const Path& path) override;
  // Scanning every second for folders under /mnt, native notification elsewhere;
  // debounced 300 ms.
  FsResult<std::unique_ptr<WatchHandle>> watch(const Path& folder, WatchHandler handler) override;

  // renameat2 with RENAME_EXCHANGE; EINVAL where the file system cannot.
  FsStatus exchange(const Path& a, const Path& b) override;
  FsResult<std::optional<unsigned>> file_mode(const Path& path) override;
  FsStatus set_mode(const Path& path, unsigned mode) override;
  FsResult<std::shared_ptr<HeldLock>> hold_lock(const Path& path) override;
  // Regular files named as tmp_path_for names them, for a process id that is not running.
  // Below the root a folder is swept once per handle, of every such file in it (see
  // SweptFolders); elsewhere the target's are swept on every call.
  void remove_stale_temps(const Path& target) override;
  // One listing of the folder for all the named files.
  void remove_stale_temps_of(const Path& folder, const std::vector<std::string>& names) override;

  // The temporary file is created readable and writable by the owner only.
  Status write_atomic_private(const Path& path, std::string_view bytes) override;
  std::shared_ptr<ProjectFs> within_root(const Path& root) override;

  // Where a path lies: below the root, its folder opened from the root and its last
  // component (`inside`); elsewhere AT_FDCWD and the whole path.
  struct Place {
    UniqueFd folder;
    int dir = AT_FDCWD;
    std::string name;
    bool inside = false;
  };
  FsResult<Place> place_of(const Path& path) const;

 private:
  FsResult<std::string> read_regular_file(const Path& path, std::uint64_t max, bool follow_link);
  FsResult<StampedBytes> read_regular_file_stamped(const Path& path, std::uint64_t max, bool follow_link);
  FsStatus write_fresh(const Path& path, std::string_view bytes, bool private_mode);
  FsStatus make_dirs_inside(const Path& folder);
  // Removes the stale temporary files of the folder holding `beside` whose names
  // start with one of the prefixes ("<name>."); below the root, every one in the
  // folder, the first time only.
  void remove_stale_temps_with(const Path& beside, const std::vector<std::string>& prefixes);
  bool swept_before(const Path& folder) const;

  std::optional<Path> root_;
  std::shared_ptr<SweptFolders> swept_;
};

std::shared_ptr<ProjectFs> make_disk_fs();

// The name of a path for FsEntry: its last component, lossily UTF-8; empty when
// the path has none ("/", "..").
std::string last_component_name(const Path& path);

// Whether `name` is the temporary file of an atomic write ("<file>.<pid>-<n>.vorin-tmp")
// whose process has ended: a write killed midway, never to be finished.
bool is_ended_writers_temp(std::string_view name);

}  // namespace vorin
