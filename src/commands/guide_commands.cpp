// The built-in guide's command: the guide in the writer's language, built when missing or
// outdated, opened into the slot.

#include <string>

#include "commands/app/guide_open.hpp"
#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/app/data_folders.hpp"
#include "core/project/sync_root.hpp"

namespace vorin {
namespace {

IpcResult<ProjectSnapshot> run_guide_open(AppState& app, std::string lang) {
  clear_sync_root_extras();
  const Path data = TRY(project_data_dir(app.env()));
  return open_guide_project(app, data, guide_language_of(lang));
}

const CommandDef kGuideCommands[] = {
    {"guide_open", command(run_guide_open, arg<std::string>("lang"))},
};

}  // namespace

void add_guide_commands(CommandTable& table) { table.add(kGuideCommands); }

}  // namespace vorin
