/*
 * Spawns a program with one argument and leaves the waiting to a detached thread, so the caller
 * returns at once and no zombie stays behind.
 */
#include "platform/process/start_detached.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace vorin {

Result<void, int> start_detached(const std::string& program, const std::string& argument) {
  posix_spawn_file_actions_t actions;
  if (const int rc = posix_spawn_file_actions_init(&actions); rc != 0) return rc;
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // argv needs writable strings, hence the copies; they have to last only until posix_spawnp
  // returns.
  std::string name = program;
  std::string arg = argument;
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, name.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return rc;
  // Reap the child when it ends; its status does not matter.
  std::thread([pid] {
    int status = 0;
    // Only an interrupted wait is repeated; any other error ends the thread.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace vorin
