#pragma once
// The per-user data folders: app data, app local data and app config (XDG bases joined with
// the application identifier), the data root, the project data folder and the repository
// folder, each under "profiles"/name when a profile is set. Nothing here creates a folder
// except `prepare_data_root`.

#include <filesystem>
#include <optional>
#include <string>

#include "core/app/profile.hpp"
#include "base/app_error.hpp"
#include "base/result.hpp"

namespace vorin {

// The data base ($XDG_DATA_HOME when absolute, else $HOME/.local/share) joined with the
// identifier; app data and app local data are the same folder on Linux. The error is the
// reason the folder is unknown.
Result<std::filesystem::path, std::string> app_data_dir(const EnvLookup& env);
Result<std::filesystem::path, std::string> app_local_data_dir(const EnvLookup& env);
// The config base ($XDG_CONFIG_HOME when absolute, else $HOME/.config) joined with the identifier.
Result<std::filesystem::path, std::string> app_config_dir(const EnvLookup& env);

// Where the data root goes when the app data folder is unknown: $XDG_RUNTIME_DIR/vorin when
// that is absolute, else /tmp/vorin-<uid>. It must be a private folder of ours before anything
// is written there (`prepare_data_root`).
std::filesystem::path private_fallback_folder(const EnvLookup& env);

struct DataRoot {
  std::filesystem::path path;
  // Set when `path` lies in the private fallback folder: that folder must pass the ownership
  // check before a write.
  std::optional<std::filesystem::path> private_base;
};

DataRoot app_data_root_info(const EnvLookup& env);
// The crash log, bug-report files and update state live here. Never fails.
std::filesystem::path app_data_root(const EnvLookup& env);
std::filesystem::path app_data_root();

// Creates the data root for writing. In the fallback folder, first checks (lstat) that the
// fallback folder is a real folder owned by us with mode 0700, creating it so when missing;
// when that check fails nothing is created and one line is logged.
Status prepare_data_root(const DataRoot& root);

// The guide project and the web view's data; kind io "the app data folder is unknown: {}".
Result<std::filesystem::path, IpcError> project_data_dir(const EnvLookup& env);
Result<std::filesystem::path, IpcError> project_data_dir();
// History repositories kept outside synced project folders; nothing when unknown.
std::optional<std::filesystem::path> project_app_dir(const EnvLookup& env);
std::optional<std::filesystem::path> project_app_dir();
// The web view's data folder: the shell's default without a profile, else
// app local data/"profiles"/name.
Result<std::optional<std::filesystem::path>, std::string> webview_data_dir(const EnvLookup& env);
// The themes folder: app config/"themes", or app config/"profiles"/name/"themes".
Result<std::filesystem::path, std::string> themes_dir(const EnvLookup& env);

// File names that carry the profile: "recent.json" / "recent-{}.json" for the stem "recent".
std::string profiled_store_file_name(std::string_view stem, const std::optional<std::string>& profile);
// ".window-state.json" / ".window-state-{}.json".
std::string window_state_file_name(const std::optional<std::string>& profile);

}  // namespace vorin
