/*
 * Asks the system for exclusive creation, so the descriptor returned belongs to a file this call
 * made. The path form only checks the text and hands over to the folder form, which holds the
 * loop.
 */
#include "core/files/fresh_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorin {

FsResult<UniqueFd> create_fresh_file(const std::filesystem::path& path, bool private_mode) {
  if (auto ok = check_path_text(path); !ok) return ok.error();
  return create_fresh_file_at(AT_FDCWD, path.c_str(), private_mode);
}

FsResult<UniqueFd> create_fresh_file_at(int dir, const char* name, bool private_mode) {
  const unsigned mode = private_mode ? 0600 : 0666;
  int removals = 0;
  while (true) {
    auto opened = open_at(dir, name, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (!opened) {
      // After three removals a further EEXIST goes back to the caller as it is.
      if (opened.error().code != EEXIST || removals >= kMaxStaleRemovals) return opened.error();
      struct stat st{};
      if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;  // gone meanwhile: try again
        return OsError::custom(kRefuseNonRegularTmp);
      }
      if (!S_ISREG(st.st_mode)) return OsError::custom(kRefuseNonRegularTmp);
      // ENOENT means another process removed the file first; it counts towards the three all the
      // same.
      if (::unlinkat(dir, name, 0) != 0 && errno != ENOENT) return last_os_error();
      ++removals;
      continue;
    }
    struct stat st{};
    if (::fstat(opened->get(), &st) != 0) return last_os_error();
    if (!S_ISREG(st.st_mode)) return OsError::custom(kRefuseNonRegularTmp);
    return std::move(opened).value();
  }
}

}  // namespace vorin
