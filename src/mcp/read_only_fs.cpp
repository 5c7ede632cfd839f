/*
 * Passes reads, listings and stats on to the disk layer in `disk_`, and answers writes, renames,
 * removals, syncs and watches with one shared EACCES error before that layer is reached. Reads of
 * regular files take one more step, which folds a missing path into the error for a path that is
 * no regular file. The rooted constructor reads through a DiskFs bound to its root, the other
 * through whatever make_disk_fs gives.
 */
#include "mcp/read_only_fs.hpp"

#include <cerrno>

#include "core/files/disk_fs.hpp"

namespace vorin::mcp {

OsError read_only_error() { return OsError{EACCES, kReadOnlyText}; }

ReadOnlyProjectFs::ReadOnlyProjectFs() : disk_(make_disk_fs()) {}

ReadOnlyProjectFs::ReadOnlyProjectFs(const Path& root) : disk_(std::make_shared<DiskFs>(root)) {}

// The result is again a read-only layer, not the disk layer's own rooted one, so narrowing the
// root does not bring the write operations back.
std::shared_ptr<ProjectFs> ReadOnlyProjectFs::within_root(const Path& root) {
  return std::make_shared<ReadOnlyProjectFs>(root);
}

// A missing path keeps the disk layer's own error here; only the regular-file reads below rewrite
// it.
FsResult<std::string> ReadOnlyProjectFs::read(const Path& path) { return disk_->read(path); }

FsResult<std::string> ReadOnlyProjectFs::read_capped(const Path& path, std::uint64_t max) {
  return disk_->read_capped(path, max);
}

namespace {

// The disk read looks without following links, opens with O_NOFOLLOW and
// O_NONBLOCK and checks the opened file; a missing path reads as any other
// path that holds no regular file.
template <class T>
FsResult<T> missing_as_not_regular(FsResult<T> read) {
  // Only ENOENT is rewritten. Any other failure, such as EACCES on a file that exists, keeps its
  // code and text.
  if (!read && read.error().code == ENOENT) return OsError::custom(kNotARegularFile);
  return read;
}

}  // namespace

FsResult<std::string> ReadOnlyProjectFs::read_regular_capped(const Path& path, std::uint64_t max) {
  return missing_as_not_regular(disk_->read_regular_capped(path, max));
}

FsResult<StampedBytes> ReadOnlyProjectFs::read_regular_stamped(const Path& path, std::uint64_t max) {
  return missing_as_not_regular(disk_->read_regular_stamped(path, max));
}

std::vector<FsResult<StampedBytes>> ReadOnlyProjectFs::read_regular_stamped_in(const Path& folder,
                                                                               const std::vector<std::string>& names,
                                                                               std::uint64_t max) {
  auto reads = disk_->read_regular_stamped_in(folder, names, max);
  // Each result is replaced in its own slot, so the order stays as the disk layer gave it and one
  // missing name does not fail the others.
  for (auto& read : reads) read = missing_as_not_regular(std::move(read));
  return reads;
}

FsStatus ReadOnlyProjectFs::write_new(const Path&, std::string_view) { return read_only_error(); }
FsStatus ReadOnlyProjectFs::rename(const Path&, const Path&) { return read_only_error(); }
FsStatus ReadOnlyProjectFs::sync_dir(const Path&) { return read_only_error(); }
FsStatus ReadOnlyProjectFs::create_dir_all(const Path&) { return read_only_error(); }
FsStatus ReadOnlyProjectFs::append(const Path&, std::string_view) { return read_only_error(); }
FsResult<std::vector<FsEntry>> ReadOnlyProjectFs::list_dir(const Path& folder) { return disk_->list_dir(folder); }
FsStatus ReadOnlyProjectFs::remove_file(const Path&) { return read_only_error(); }
FsStatus ReadOnlyProjectFs::remove_dir(const Path&) { return read_only_error(); }
FsResult<std::optional<FsEntry>> ReadOnlyProjectFs::stat(const Path& path) { return disk_->stat(path); }
FsResult<bool> ReadOnlyProjectFs::is_link(const Path& path) { return disk_->is_link(path); }
FsStatus ReadOnlyProjectFs::remove_link(const Path&) { return read_only_error(); }

// The handler is dropped without being called; the caller gets the error and no handle.
FsResult<std::unique_ptr<WatchHandle>> ReadOnlyProjectFs::watch(const Path&, WatchHandler) {
  return read_only_error();
}

Status ReadOnlyProjectFs::write_atomic_private(const Path& path, std::string_view bytes) {
  return write_atomic(path, bytes);
}

std::shared_ptr<ProjectFs> make_read_only_fs() { return std::make_shared<ReadOnlyProjectFs>(); }

std::shared_ptr<ProjectFs> make_read_only_fs(const Path& root) { return std::make_shared<ReadOnlyProjectFs>(root); }

}  // namespace vorin::mcp
