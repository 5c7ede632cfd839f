/*
 * Spawns pandoc directly, without a shell, waits for it and returns the elapsed time, which
 * includes starting the process.
 */
#include "support/pandoc_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace vorin::bench {

double run_pandoc(const std::string& from, const std::string& to, const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The const_casts only fit the char* type that posix_spawnp asks for. The pointers borrow from
  // the three parameters, which outlive the call, and the closing nullptr marks the end of the
  // list.
  std::vector<char*> argv{const_cast<char*>("pandoc"), const_cast<char*>("-f"), const_cast<char*>(from.c_str()),
                          const_cast<char*>("-t"), const_cast<char*>(to.c_str()), const_cast<char*>(path.c_str()),
                          nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "pandoc", &actions, nullptr, argv.data(), environ) != 0) std::abort();
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  // WEXITSTATUS means something only after a normal exit, so a run killed by a signal is caught by
  // the first test.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vorin::bench
