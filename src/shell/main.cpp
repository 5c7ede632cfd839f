#include "shell/app_run.hpp"
#include "shell/shell_command_layer.hpp"

int main() { return vorin::run_app(vorin::make_shell_command_layer); }
