/*
 * Passes bytes to and from files whole, without any text conversion.
 */
#include "support/temp_file.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vorin::bench {

std::string write_temp_file(const std::string& bytes) {
  // mkstemp writes the chosen name over the X's, so this must be a writable array.
  char path[] = "/tmp/vorin-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One write may take only part of the bytes, so the loop goes on from `done`; empty input
    // skips it and leaves an empty file.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace vorin::bench
