/*
 * Replaces files so that a reader finds either the old content or the new, and reads files whole.
 * Writing goes through a temporary file beside the target, which is synced, closed and only then
 * renamed over it.
 */
#include "core/app/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorin {
namespace {

Status write_all(int fd, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than offered: if 4 of 10 are taken, the next call starts at
    // offset 4 with 6 left.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return app_error_io_errno(path, errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  const std::string target = path.string();
  const std::string temp = target + ".vorin-tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return app_error_io_errno(target, errno);
  Status written = write_all(fd, bytes, target);
  // The bytes must reach the disk before the rename, or a power cut could leave the target name on
  // incomplete content.
  if (written && ::fsync(fd) != 0) written = app_error_io_errno(target, errno);
  // The descriptor is closed even after a failure, but an earlier error is the one reported.
  if (::close(fd) != 0 && written) written = app_error_io_errno(target, errno);
  if (!written) {
    ::unlink(temp.c_str());
    return written;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    // Kept because the unlink may overwrite errno.
    const int err = errno;
    ::unlink(temp.c_str());
    return app_error_io_errno(target, err);
  }
  // Syncing the folder makes the rename itself durable. Failure here is not reported, as the new
  // content is already in place.
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  const std::string name = path.string();
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return AppError::not_found(name);
    return app_error_io_errno(name, errno);
  }
  std::string out;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return app_error_io_errno(name, err);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace vorin
