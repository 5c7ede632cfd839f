#include "support/test_in_child.hpp"

#include <cstdlib>
#include <filesystem>

#include "support/child_process.hpp"

namespace vorin::test {

int run_test_in_child(const std::string& suite, const std::string& name, const std::string& task) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  ChildProcess child(self, {std::string(kChildTaskVariable) + "=" + task}, std::string("/dev/null"),
                     {"--gtest_also_run_disabled_tests", "--gtest_filter=" + suite + "." + name});
  child.close_input();
  return child.wait(std::chrono::seconds(60));
}

std::optional<std::string> child_task() {
  const char* task = std::getenv(kChildTaskVariable);
  if (task == nullptr) return std::nullopt;
  return std::string(task);
}

}  // namespace vorin::test
