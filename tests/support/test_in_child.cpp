/*
 * Starts this same test program again with a filter for one test and passes that test its task
 * through an environment variable. start_child builds the command for three ways of running: to
 * the end with a time limit, handed over to the caller, or killed at a chosen moment. In the
 * child, child_task fetches the task and child_task_lines splits it.
 */
#include "support/test_in_child.hpp"

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <thread>


namespace vorin::test {

namespace {

std::unique_ptr<ChildProcess> start_child(const std::string& suite, const std::string& name, const std::string& task,
                                          std::optional<std::string> stdout_path) {
  // On Linux this link names the running binary, so the child is the same program whatever the
  // working directory is.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return std::make_unique<ChildProcess>(self, std::vector<std::string>{std::string(kChildTaskVariable) + "=" + task},
                                        std::move(stdout_path),
                                        std::vector<std::string>{"--gtest_also_run_disabled_tests",
                                                                 "--gtest_filter=" + suite + "." + name});
}

}  // namespace

int run_test_in_child(const std::string& suite, const std::string& name, const std::string& task) {
  // Nobody reads the child's output here, so it goes to /dev/null and not into a pipe that could
  // fill up and block the child.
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

std::vector<std::string> child_task_lines(const std::string& task) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = task.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(task.substr(start, end - start));
  }
  // The rest after the last line break is added even when empty, so an empty task gives one empty
  // line and a task ending in a line break gives an empty last line.
  lines.push_back(task.substr(start));
  return lines;
}

bool run_test_in_child_killed(const std::string& suite, const std::string& name, const std::string& task,
                              const std::string& started, std::optional<std::chrono::microseconds> kill_after,
                              bool& saw_start) {
  const auto child = start_test_in_child(suite, name, task);
  saw_start = false;
  while (auto line = child->read_line()) {
    if (*line == started) {
      saw_start = true;
      break;
    }
  }
  if (kill_after) {
    // The delay counts from the moment the line was read; when read_line runs out without it, the
    // kill still follows.
    std::this_thread::sleep_for(*kill_after);
    child->signal(SIGKILL);
  }
  // A child that finished with status 0 before the signal reached it gives false.
  return child->wait() != 0;
}

}  // namespace vorin::test
