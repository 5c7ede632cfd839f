#pragma once
// DiskFs: ProjectFs on the local disk. It carries no state; every user may make
// its own handle and all behave the same.

#include "core/files/project_fs.hpp"

namespace vorin {

inline constexpr const char* kNotARegularFile = "not a regular file";
inline constexpr const char* kNotALink = "not a link";

class DiskFs final : public ProjectFs {
 public:
  FsResult<std::string> read(const Path& path) override;
  FsResult<std::string> read_capped(const Path& path, std::uint64_t max) override;
  FsResult<std::string> read_regular_capped(const Path& path, std::uint64_t max) override;
  FsStatus write_new(const Path& path, std::string_view bytes) override;
  FsStatus rename(const Path& from, const Path& to) override;
  FsStatus sync_dir(const Path& folder) override;
  FsStatus create_dir_all(const Path& folder) override;
  FsStatus append(const Path& path, std::string_view bytes) override;
  FsResult<std::vector<FsEntry>> list_dir(const Path& folder) override;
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
  void remove_stale_temps(const Path& target) override;

  // The temporary file is created readable and writable by the owner only.
  Status write_atomic_private(const Path& path, std::string_view bytes) override;
};

std::shared_ptr<ProjectFs> make_disk_fs();

// The name of a path for FsEntry: its last component, lossily UTF-8; empty when
// the path has none ("/", "..").
std::string last_component_name(const Path& path);

}  // namespace vorin
