#pragma once
// Running one test of this test program in a child process of its own: for
// tests that kill a writer part-way. A fresh program (not a fork) starts with
// none of the parent's worker threads or locks. The test run in the child is
// named with the DISABLED_ prefix, so that it runs only when asked for this way,
// and reads its task from the environment.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace vorin::test {

inline constexpr const char* kChildTaskVariable = "VORIN_TEST_CHILD_TASK";

// Runs the test "<suite>.<name>" of this program with VORIN_TEST_CHILD_TASK set
// to `task`; answers the exit status as ChildProcess::wait does (128 + the
// signal for a child killed by one, -1 when it did not end in time).
int run_test_in_child(const std::string& suite, const std::string& name, const std::string& task);

// Starts that test the same way and hands the child over with its output pipe,
// for a test that reads what the child says or kills it itself.
std::unique_ptr<ChildProcess> start_test_in_child(const std::string& suite, const std::string& name,
                                                  const std::string& task);

// The task given to this process by run_test_in_child, none in an ordinary run.
std::optional<std::string> child_task();
// The child's task as its lines.
std::vector<std::string> child_task_lines(const std::string& task);

// Starts the test as start_test_in_child does, waits until the child prints the
// line `started` (false in `saw_start` when it never does) and, with `kill_after`,
// kills it that long after; true when the child did not end by itself.
bool run_test_in_child_killed(const std::string& suite, const std::string& name, const std::string& task,
                              const std::string& started, std::optional<std::chrono::microseconds> kill_after,
                              bool& saw_start);

}  // namespace vorin::test
