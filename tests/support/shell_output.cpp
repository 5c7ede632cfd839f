/*
 * Runs the command through popen and gathers its output in blocks until the end; the exit status
 * is dropped, so a caller can judge a command only by its text.
 */
#include "support/shell_output.hpp"

#include <cstdio>

namespace vorin::test {

std::string shell_output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

}  // namespace vorin::test
