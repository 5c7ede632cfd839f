/*
 * Starts the application with its command layer and returns its exit code.
 */
#include "base/freed_memory.hpp"
#include "shell/app_run.hpp"
#include "shell/shell_command_layer.hpp"

int main() {
  vorin::keep_heaps_trimmed();
  return vorin::run_app(vorin::make_shell_command_layer);
}
