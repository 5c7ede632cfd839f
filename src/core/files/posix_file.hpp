#pragma once
// Small helpers over POSIX file descriptors for the disk layer: an owning
// descriptor, whole writes and bounded reads that retry interrupted calls.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/files/fs_result.hpp"

namespace vorin {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

OsError last_os_error();

// EINVAL for a path with a NUL byte in it, which no system call can name.
FsStatus check_path_text(const std::filesystem::path& path);

// open(2), retried when interrupted.
FsResult<UniqueFd> open_fd(const std::filesystem::path& path, int flags, unsigned mode = 0);

// openat(2), retried when interrupted; `dir` may be AT_FDCWD.
FsResult<UniqueFd> open_at(int dir, const char* name, int flags, unsigned mode = 0);

FsStatus write_all(int fd, std::string_view bytes);
FsStatus sync_all(int fd);   // fsync
FsStatus sync_data(int fd);  // fdatasync

// Reads from the current position until end of file or until `limit` bytes are read.
// `size_hint` (the file's size as its caller found it, 0 when unknown) sizes the
// buffer so a whole file takes one read.
FsResult<std::string> read_up_to(int fd, std::uint64_t limit, std::uint64_t size_hint);

}  // namespace vorin
