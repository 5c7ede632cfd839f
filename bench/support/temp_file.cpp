#include "support/temp_file.hpp"

#include <unistd.h>

#include <cstdlib>

namespace vorin::bench {

std::string write_temp_file(const std::string& bytes) {
  char path[] = "/tmp/vorin-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return path;
}

}  // namespace vorin::bench
