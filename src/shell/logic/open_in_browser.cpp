/*
 * Starts xdg-open on a URL without waiting for it, so success means only that the program was
 * started.
 */
#include "shell/logic/open_in_browser.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace vorin {

Result<void, std::string> open_in_browser(const std::string& url) {
  const std::string failed = "the browser didn't open";
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return failed;
  // Points the child's stdin, stdout and stderr at /dev/null, so it neither reads the program's
  // input nor writes into its output.
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  std::string program = "xdg-open";
  // The URL is one argument of its own; no shell parses it.
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return failed;
  // Reap the child when it ends; its status does not matter.
  std::thread([pid] {
    int status = 0;
    // A wait interrupted by a signal is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace vorin
