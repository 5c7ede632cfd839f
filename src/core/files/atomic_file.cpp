#include "core/files/atomic_file.hpp"

#include <cerrno>

#include "core/files/disk_fs.hpp"

namespace vorin {
namespace {

ProjectFs& disk() {
  static const std::shared_ptr<ProjectFs> fs = make_disk_fs();
  return *fs;
}

}  // namespace

Status write_file_atomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  // The per-user files go through the same durable write as project files.
  return (mode & 0077) == 0 ? disk().write_atomic_private(path, bytes) : disk().write_atomic(path, bytes);
}

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  auto bytes = disk().read(path);
  if (bytes) return std::move(bytes).value();
  if (bytes.error().code == ENOENT) return AppError::not_found(path.string());
  return AppError::io(path.string(), std::move(bytes).error());
}

}  // namespace vorin
