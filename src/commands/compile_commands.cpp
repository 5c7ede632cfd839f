// The export commands: the project's compile settings.

#include "commands/command_areas.hpp"
#include "commands/command_task.hpp"
#include "core/export/compile_config.hpp"

namespace vorin {
namespace {

Result<CompileConfig> run_compile_config(OpenProject& project) {
  ProjectGuard guard = project_lock(project);
  return compile_config_of(guard->config);
}

const CommandDef kCompileCommands[] = {
    {"compile_config", project_command(run_compile_config)},
};

}  // namespace

void add_compile_commands(CommandTable& table) { table.add(kCompileCommands); }

}  // namespace vorin
