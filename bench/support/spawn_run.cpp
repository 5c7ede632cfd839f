/*
 * Each pass of the benchmark loop covers one spawn and the wait for its end, while the argument
 * list and the redirection are prepared once outside it.
 */
#include "support/spawn_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vorin::bench {

void run_spawned(benchmark::State& state, std::vector<std::string> args) {
  std::vector<char*> argv;
  // The pointers lead into `args`, a copy owned by this call, which must stay unchanged until the
  // loop ends.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError((args[0] + " could not be started").c_str());
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace vorin::bench
