/*
 * Turns descriptor calls into a value or an OsError. The open functions hand out a UniqueFd, which
 * closes what it holds; the write, flush and read functions borrow a plain descriptor and leave it
 * open.
 */
#include "core/files/posix_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vorin {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Moving an object into itself would otherwise close the descriptor and keep its number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

// The caller must close what it gets, which is -1 when nothing was held.
int UniqueFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

OsError last_os_error() { return OsError::from_errno(errno); }

FsStatus check_path_text(const std::filesystem::path& path) {
  if (path.native().find('\0') != std::string::npos) return OsError::from_errno(EINVAL);
  return {};
}

FsResult<UniqueFd> open_fd(const std::filesystem::path& path, int flags, unsigned mode) {
  if (auto ok = check_path_text(path); !ok) return ok.error();
  while (true) {
    // O_CLOEXEC is added here so that programs started by this process don't inherit the
    // descriptor.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0) return UniqueFd(fd);
    if (errno != EINTR) return last_os_error();
  }
}

FsResult<UniqueFd> open_at(int dir, const char* name, int flags, unsigned mode) {
  while (true) {
    const int fd = ::openat(dir, name, flags | O_CLOEXEC, mode);
    if (fd >= 0) return UniqueFd(fd);
    if (errno != EINTR) return last_os_error();
  }
}

FsStatus write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    // Zero bytes taken with some still left could repeat for ever, so it ends as EIO.
    if (n == 0) return OsError::from_errno(EIO);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

FsStatus sync_all(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return last_os_error();
  }
  return {};
}

FsStatus sync_data(int fd) {
  while (::fdatasync(fd) != 0) {
    if (errno != EINTR) return last_os_error();
  }
  return {};
}

FsResult<std::string> read_up_to(int fd, std::uint64_t limit, std::uint64_t size_hint) {
  std::string out;
  // A hint of 1000 under a larger limit gives 1001: the first read takes 1000 bytes, the second
  // asks for the one left and finds the end, with no 64 KiB block added. UINT64_MAX is not raised,
  // since it would wrap to 0.
  const std::uint64_t expected =
      size_hint == 0 ? 0 : std::min<std::uint64_t>(limit, size_hint == UINT64_MAX ? size_hint : size_hint + 1);
  constexpr std::size_t kBlock = 64 * 1024;
  while (out.size() < limit) {
    const std::uint64_t room = out.size() < expected ? expected - out.size() : kBlock;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(room, limit - out.size()));
    const std::size_t old = out.size();
    out.resize(old + want);
    const ssize_t n = ::read(fd, out.data() + old, want);
    if (n < 0) {
      out.resize(old);
      if (errno == EINTR) continue;
      return last_os_error();
    }
    out.resize(old + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  return out;
}

}  // namespace vorin
