/*
 * Probes a process id with signal 0, which tests for existence and delivers nothing.
 */
#include "platform/process/process_ended.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace vorin {

bool process_has_ended(pid_t pid) {
  // To kill, zero and negative ids mean groups of processes.
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace vorin
