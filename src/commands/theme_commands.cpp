// The theme files' commands: the per-user themes folder listed, a picked file copied in, a file
// moved out.

#include <string>

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/app/data_folders.hpp"
#include "core/files/disk_fs.hpp"
#include "core/themes/theme_operations.hpp"

namespace vorin {
namespace {

// Looks the folder up anew on each call. A failed lookup becomes an Io error that carries the
// cause, and TRY in the three runners hands it back before any theme file is touched.
IpcResult<Path> themes_folder(AppState& app) {
  auto dir = themes_dir(app.env());
  if (!dir) return IpcError{ErrorKind::Io, "no app config folder: " + dir.error()};
  return std::move(dir).value();
}

IpcResult<ThemesListing> run_themes_list(AppState& app) {
  const Path themes = TRY(themes_folder(app));
  DiskFs fs;
  return to_ipc_result(themes_list(fs, themes));
}

IpcResult<ThemeFile> run_theme_import(AppState& app, std::string path, bool replace) {
  const Path themes = TRY(themes_folder(app));
  DiskFs fs;
  return to_ipc_result(theme_import(fs, themes, path, replace));
}

IpcResult<ThemesListing> run_theme_remove(AppState& app, std::string file) {
  const Path themes = TRY(themes_folder(app));
  DiskFs fs;
  return to_ipc_result(theme_remove(fs, themes, file));
}

// The runners use the app's environment and no project, so they are registered with the plain
// command wrapper. The arg entries stand in the order of the runner's parameters after app: for
// theme_import first path, then replace. A parameter added to a runner needs its arg at the same
// place here.
const CommandDef kThemeCommands[] = {
    {"themes_list", command(run_themes_list)},
    {"theme_import", command(run_theme_import, arg<std::string>("path"), arg<bool>("replace"))},
    {"theme_remove", command(run_theme_remove, arg<std::string>("file"))},
};

}  // namespace

void add_theme_commands(CommandTable& table) { table.add(kThemeCommands); }

}  // namespace vorin
