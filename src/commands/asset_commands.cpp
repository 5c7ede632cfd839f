// The asset commands: adding picture data, importing a picture file, listing
// the project's pictures.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/assets/asset_operations.hpp"

namespace vorin {
namespace {

const CommandDef kAssetCommands[] = {
    {"asset_add", blocking_project_command(asset_add, arg<std::string>("name"), arg<std::string>("data", kArgFileDataLimit))},
    {"asset_import", blocking_project_command(asset_import, arg<std::string>("path"))},
    {"assets_list", project_command(assets_list)},
};

}  // namespace

void add_asset_commands(CommandTable& table) { table.add(kAssetCommands); }

}  // namespace vorin
