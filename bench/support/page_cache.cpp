/*
 * Walks the tree and asks the kernel, file by file, to let go of the cached pages.
 */
#include "support/page_cache.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace vorin::bench {

void drop_cached_pages(const std::filesystem::path& root) {
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    // The check above follows symbolic links, but O_NOFOLLOW makes open fail on one, so a link's
    // target is left alone.
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Dirty pages are not dropped: written back first.
    (void)::fdatasync(fd);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

}  // namespace vorin::bench
