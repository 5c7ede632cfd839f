#pragma once
// vorin-ipc: runs the program's AppState and dispatcher without a window,
// reading calls from one file descriptor and writing answers and events to
// another (the line protocol of ipc_line.hpp).
//
// A call without "async" is answered before the next line is read; async
// calls run alongside. At the end of input, or when `stop_fd` becomes
// readable (a signalfd for SIGTERM), every outstanding answer is awaited and
// the exit step closes the open project. Answers 0, or 1 when the output failed.

#include "commands/framework/app_state.hpp"
#include "commands/framework/command_table.hpp"

namespace vorin {

struct IpcDriverOptions {
  int input_fd = 0;
  int output_fd = 1;
  int stop_fd = -1;  // -1: none
  EnvLookup env = process_env();
};

int run_ipc_driver(const CommandTable& table, const IpcDriverOptions& options);

// The program's table, plus the test commands when VORIN_IPC_TEST_HOOKS is "1":
//   vorin_test:emit  {event, payload}  sends the event, answers null
//   vorin_test:sleep {ms}              waits on its worker, answers ms
//   vorin_test:fail_blocking           a blocking job that throws
CommandTable ipc_command_table(const EnvLookup& env);

}  // namespace vorin
