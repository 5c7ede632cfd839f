// vorin-ipc: the command layer without a window, driven over standard input
// and output (see commands/ipc/ipc_driver.hpp).

#include <signal.h>
#include <sys/signalfd.h>

#include "commands/ipc/ipc_driver.hpp"
#include "base/freed_memory.hpp"
#include "base/log_line.hpp"

int main() {
  vorin::keep_heaps_trimmed();
  // SIGTERM ends the input like its end; blocked before any thread starts so
  // that only the signalfd sees it. A closed output is a write error, not a signal.
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
  signal(SIGPIPE, SIG_IGN);
  const int stop_fd = signalfd(-1, &terminate, SFD_CLOEXEC);
  if (stop_fd < 0) vorin::log_line("vorin-ipc: SIGTERM is not watched");

  vorin::IpcDriverOptions options;
  options.stop_fd = stop_fd;
  const vorin::CommandTable table = vorin::ipc_command_table(options.env);
  return vorin::run_ipc_driver(table, options);
}
