/*
 * Starts a program with pipes on its input and output and lets a test talk to it line by line. The
 * constructor forks and keeps the parent's pipe ends; reads gather bytes in a buffer that lasts
 * between calls, from which lines are cut. Closing the input tells the child that no more is
 * coming, and waiting collects its exit status, after which the destructor has no process left to
 * kill.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vorin::test {

// SIGPIPE is ignored for the whole process, so writing to a child that has gone returns an error
// instead of ending the test run.
ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& env,
                           std::optional<std::string> stdout_path, std::vector<std::string> args) {
  ::signal(SIGPIPE, SIG_IGN);
  int in_pipe[2];
  int out_pipe[2];
  // Close-on-exec leaves the child only the copies made by dup2. Were it to keep the write end of
  // its own input, it would never see that input end.
  if (::pipe2(in_pipe, O_CLOEXEC) != 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  std::vector<std::string> entries;
  // The given entries replace inherited ones of the same name.
  auto overridden = [&env](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('='));
    for (const auto& extra : env)
      if (std::string_view(extra).substr(0, extra.find('=')) == name) return true;
    return false;
  };
  for (char** e = environ; *e != nullptr; ++e)
    if (!overridden(*e)) entries.emplace_back(*e);
  for (const auto& extra : env) entries.push_back(extra);
  std::vector<char*> envp;
  // These pointers lead into the strings of entries, so they are taken only once that list has
  // stopped growing.
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(in_pipe[0], 0);
    if (stdout_path) {
      // There is no O_CREAT, so the path must already exist.
      const int fd = ::open(stdout_path->c_str(), O_WRONLY);
      ::dup2(fd, 1);
    } else {
      ::dup2(out_pipe[1], 1);
    }
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  in_ = in_pipe[1];
  out_ = out_pipe[0];
}

ChildProcess::~ChildProcess() {
  close_input();
  if (out_ >= 0) ::close(out_);
  // A child already reaped is left alone, since its process id may belong to another process by
  // now.
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void ChildProcess::write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(in_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void ChildProcess::close_input() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
}

void ChildProcess::signal(int sig) { ::kill(pid_, sig); }

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // One read may bring several lines: from "a\nb\nc" this call returns "a", the next "b" without
    // reading, and "c" stays until its line feed arrives.
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fd{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the deadline decides.
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    pending_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::vector<std::string> ChildProcess::read_all(std::chrono::milliseconds timeout) {
  // The timeout starts anew for each line; it does not limit the whole read.
  std::vector<std::string> lines;
  while (auto line = read_line(timeout)) lines.push_back(std::move(*line));
  return lines;
}

int ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      ended_ = true;
      return -1;
    }
    ::usleep(5000);
  }
  ended_ = true;
  // Death by a signal is told apart from an exit code: SIGKILL, number 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::pair<std::vector<std::string>, int> run_with_input(const std::string& program,
                                                        const std::vector<std::string>& env, std::string_view input) {
  ChildProcess child(program, env);
  child.write(input);
  child.close_input();
  // Output is drained before waiting, because a child blocked on a full pipe would not exit.
  auto lines = child.read_all();
  return {std::move(lines), child.wait()};
}

}  // namespace vorin::test
