#include "shell/app_run.hpp"
#include "shell/temporary_command_layer.hpp"

int main() { return vorin::run_app(vorin::make_temporary_command_layer); }
