#include "support/test_in_child.hpp"

#include <cstdlib>
#include <filesystem>


namespace vorin::test {

namespace {

std::unique_ptr<ChildProcess> start_child(const std::string& suite, const std::string& name, const std::string& task,
                                          std::optional<std::string> stdout_path) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return std::make_unique<ChildProcess>(self, std::vector<std::string>{std::string(kChildTaskVariable) + "=" + task},
                                        std::move(stdout_path),
                                        std::vector<std::string>{"--gtest_also_run_disabled_tests",
                                                                 "--gtest_filter=" + suite + "." + name});
}

}  // namespace

int run_test_in_child(const std::string& suite, const std::string& name, const std::string& task) {
  auto child = start_child(suite, name, task, std::string("/dev/null"));
  child->close_input();
  return child->wait(std::chrono::seconds(60));
}

std::unique_ptr<ChildProcess> start_test_in_child(const std::string& suite, const std::string& name,
                                                  const std::string& task) {
  return start_child(suite, name, task, std::nullopt);
}

std::optional<std::string> child_task() {
  const char* task = std::getenv(kChildTaskVariable);
  if (task == nullptr) return std::nullopt;
  return std::string(task);
}

}  // namespace vorin::test
