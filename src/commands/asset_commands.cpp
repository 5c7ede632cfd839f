// The asset commands: adding picture data, importing a picture file, listing
// the project's pictures.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/assets/asset_operations.hpp"

namespace vorin {
namespace {

// The open project, then the operation on it (on the blocking pool).
template <class Op>
IpcResult<AssetAdded> on_open_project(AppState& app, Op&& op) {
  auto project = app.shared_open_project();
  if (!project.ok()) return std::move(project).error();
  return to_ipc_result(op(*project.value()));
}

IpcResult<AssetAdded> run_asset_add(AppState& app, const std::string& name, const std::string& data) {
  return on_open_project(app, [&](OpenProject& project) { return asset_add(project, name, data); });
}

IpcResult<AssetAdded> run_asset_import(AppState& app, const std::string& path) {
  return on_open_project(app, [&](OpenProject& project) { return asset_import(project, Path(path)); });
}

Result<std::vector<AssetInfo>> run_assets_list(OpenProject& project) {
  return assets_list(*project_lock(project));
}

const CommandDef kAssetCommands[] = {
    {"asset_add", blocking_command(run_asset_add, arg<std::string>("name"), arg<std::string>("data", kArgFileDataLimit))},
    {"asset_import", blocking_command(run_asset_import, arg<std::string>("path"))},
    {"assets_list", project_command(run_assets_list)},
};

}  // namespace

void add_asset_commands(CommandTable& table) { table.add(kAssetCommands); }

}  // namespace vorin
