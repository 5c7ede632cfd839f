#pragma once
// The program's whole life: configuration, single instance, the window, the event loop and
// the exit step.

#include "commands/framework/command_seam.hpp"

namespace vorin {

int run_app(const CommandLayerFactory& make_command_layer);

// Ends the program the way exit does, then starts it again; does not return.
[[noreturn]] void restart_app();

}  // namespace vorin
