/*
 * Pipes the bytes into b3sum and keeps the text before the first space of its first line.
 */
#include "support/b3sum_run.hpp"

#include "support/child_process.hpp"

namespace vorin::test {

std::string b3sum_of(const std::string& bytes) {
  const auto [lines, status] = run_with_input("/usr/bin/b3sum", {}, bytes);
  if (status != 0 || lines.empty()) return {};
  return lines[0].substr(0, lines[0].find(' '));
}

}  // namespace vorin::test
