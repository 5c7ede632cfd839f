#pragma once
// The command layer the desktop program runs: the program's dispatcher over its one AppState.
// In builds with automation, and only when the test environment asks for it, two test helpers
// sit on top: the command "vorin_test:emit" sends an event to the page, and
// VORIN_TEST_PROJECT_ROOT stands in for the open project's folder while none is open.

#include "commands/framework/command_seam.hpp"

namespace vorin {

CommandLayer make_shell_command_layer(EventSink emit);

}  // namespace vorin
