#include "base/log_line.hpp"

#include <cstdio>
#include <string>

namespace vorin {

void log_line(std::string_view message) {
  std::string line;
  line.reserve(message.size() + 9);
  line.append("[vorin] ");
  line.append(message);
  line.push_back('\n');
  // One fwrite under stderr's own lock keeps lines from different threads whole.
  flockfile(stderr);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  funlockfile(stderr);
}

}  // namespace vorin
