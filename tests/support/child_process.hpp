#pragma once
// A program run as a child with pipes on its standard input and output, for
// tests that drive a program through its line protocol.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorin::test {

class ChildProcess {
 public:
  // Starts `program` with the current environment plus `env` (NAME=value
  // entries). `stdout_path`, when given, replaces the output pipe; `args` follow
  // the program's name on its command line.
  ChildProcess(const std::string& program, const std::vector<std::string>& env,
               std::optional<std::string> stdout_path = std::nullopt, std::vector<std::string> args = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void write(std::string_view text);
  void close_input();
  void signal(int sig);

  // The next output line without its line feed; nothing after the timeout or at the end.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Every line until the output ends.
  std::vector<std::string> read_all(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // The exit status; -1 when it did not end in time (it is then killed).
  int wait(std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string pending_;
  bool ended_ = false;
};

// Runs the program with `input` on its standard input, closed after, and
// answers its output lines and exit status.
std::pair<std::vector<std::string>, int> run_with_input(const std::string& program,
                                                        const std::vector<std::string>& env, std::string_view input);

}  // namespace vorin::test
