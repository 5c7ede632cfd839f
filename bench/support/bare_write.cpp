/*
 * Writes a file durably with plain system calls and times it, aborting on failure so that no
 * broken write is reported as a timing.
 */
#include "support/bare_write.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vorin::bench {

void bare_atomic_write(const std::filesystem::path& target, const std::string& bytes) {
  const std::string tmp = target.string() + ".bench-tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Synced before the rename, so the target's name never points at data not yet flushed.
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
    std::abort();
  ::close(fd);
  if (std::rename(tmp.c_str(), target.string().c_str()) != 0) std::abort();
}

double time_bare_write(const std::filesystem::path& target, const std::string& bytes) {
  const auto start = std::chrono::steady_clock::now();
  bare_atomic_write(target, bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// With an even count the upper middle value is taken: {1, 2, 3, 4} gives 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace vorin::bench
