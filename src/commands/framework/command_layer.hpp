#pragma once
// The command layer as the desktop shell takes it: the dispatcher over the
// program's one AppState, its close counter, the exit step's close and the
// open project's root for the asset scheme.
//
//   int main() { return vorin::run_app(vorin::make_app_command_layer); }

#include "commands/framework/command_seam.hpp"

namespace vorin {

CommandLayer make_app_command_layer(EventSink emit);

}  // namespace vorin
