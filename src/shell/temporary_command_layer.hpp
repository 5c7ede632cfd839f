#pragma once
// TEMPORARY WIRING until the command layer is linked in: every command answers
// not_implemented, except `app_capabilities`. In builds with automation, and only when the test
// environment asks for it, two test helpers exist: the command "vorin_test:emit" sends an event
// to the page, and VORIN_TEST_PROJECT_ROOT stands in for the open project's folder.

#include "shell/command_seam.hpp"

namespace vorin {

CommandLayer make_temporary_command_layer(EventSink emit);

}  // namespace vorin
