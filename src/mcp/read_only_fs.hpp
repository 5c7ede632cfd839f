#pragma once
// ReadOnlyProjectFs: the file layer of vorin-mcp. Reads behave as on disk;
// every operation that would change the disk or watch it is refused with
// "vorin-mcp is read-only", so nothing above this layer can write.

#include <memory>

#include "core/files/project_fs.hpp"

namespace vorin::mcp {

inline constexpr const char* kReadOnlyText = "vorin-mcp is read-only";

// The refusal: permission denied, "vorin-mcp is read-only".
OsError read_only_error();

class ReadOnlyProjectFs final : public ProjectFs {
 public:
  ReadOnlyProjectFs();
  // Reads below `root` never pass through a symbolic link (DiskFs's within_root).
  explicit ReadOnlyProjectFs(const Path& root);

  FsResult<std::string> read(const Path& path) override;
  FsResult<std::string> read_capped(const Path& path, std::uint64_t max) override;
  // Regular files only, opened without following a link and without blocking on
  // a FIFO; a link, a folder, a special file or a missing path is "not a regular file".
  FsResult<std::string> read_regular_capped(const Path& path, std::uint64_t max) override;
  // As read_regular_capped, with the stamp of the opened file.
  FsResult<StampedBytes> read_regular_stamped(const Path& path, std::uint64_t max) override;
  // As read_regular_stamped for each name, the folder opened once (DiskFs's batch).
  std::vector<FsResult<StampedBytes>> read_regular_stamped_in(const Path& folder, const std::vector<std::string>& names,
                                                              std::uint64_t max) override;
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
  FsResult<std::unique_ptr<WatchHandle>> watch(const Path& folder, WatchHandler handler) override;
  Status write_atomic_private(const Path& path, std::string_view bytes) override;
  std::shared_ptr<ProjectFs> within_root(const Path& root) override;

 private:
  std::shared_ptr<ProjectFs> disk_;
};

std::shared_ptr<ProjectFs> make_read_only_fs();
// The read-only layer of the project at `root`, which never passes through a link below it.
std::shared_ptr<ProjectFs> make_read_only_fs(const Path& root);

}  // namespace vorin::mcp
