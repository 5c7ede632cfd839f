/*
 * Makes a folder for this user alone, or accepts an existing one only after checking its type,
 * owner and mode.
 */
#include "core/app/private_folder.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorin {

Status ensure_private_folder(const std::filesystem::path& folder) {
  const std::string path = folder.string();
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return app_error_io_errno(path, errno);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return app_error_io_errno(path, errno);
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode))
    return AppError::io(path, OsError::custom("not a folder of our own"));
  if (st.st_uid != ::geteuid()) return AppError::io(path, OsError::custom("owned by another user"));
  // The mask keeps the setuid, setgid and sticky bits too, so 02700 is refused just as 0755 is.
  if ((st.st_mode & 07777) != 0700) return AppError::io(path, OsError::custom("open to other users"));
  return {};
}

}  // namespace vorin
