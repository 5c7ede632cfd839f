/*
 * Derives the per-user folders from an environment lookup, so the same lookup gives the same
 * paths. An XDG base or the home folder is joined with the identifier, then with the profile, then
 * with a subfolder where there is one. Callers differ in how they treat an unknown base: some pass
 * on the reason, one answers nothing, and the data root moves to a fallback folder. The overloads
 * without a lookup use the process environment.
 */
#include "core/app/data_folders.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/app/app_identity.hpp"
#include "core/app/private_folder.hpp"
#include "base/log_line.hpp"

namespace vorin {
namespace {

namespace fs = std::filesystem;

// An empty or relative value counts as unset, so a folder never depends on the working directory
// through these variables.
std::optional<fs::path> absolute_var(const EnvLookup& env, const char* name) {
  auto value = env(name);
  if (!value || value->empty()) return std::nullopt;
  fs::path p(*value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

// HOME is looked up only when the variable gives no base, so a usable XDG value works without a
// home folder.
Result<fs::path, std::string> xdg_base(const EnvLookup& env, const char* var, const char* home_suffix) {
  if (auto base = absolute_var(env, var)) return *base;
  auto home = env("HOME");
  if (!home || home->empty()) return std::string("the home folder is unknown (HOME is not set)");
  return fs::path(*home) / home_suffix;
}

fs::path with_profile(fs::path base, const std::optional<std::string>& profile) {
  if (profile) base /= fs::path("profiles") / *profile;
  return base;
}

}  // namespace

Result<fs::path, std::string> app_data_dir(const EnvLookup& env) {
  auto base = xdg_base(env, "XDG_DATA_HOME", ".local/share");
  if (!base) return base.error();
  return *base / std::string(kAppIdentifier);
}

Result<fs::path, std::string> app_local_data_dir(const EnvLookup& env) { return app_data_dir(env); }

Result<fs::path, std::string> app_config_dir(const EnvLookup& env) {
  auto base = xdg_base(env, "XDG_CONFIG_HOME", ".config");
  if (!base) return base.error();
  return *base / std::string(kAppIdentifier);
}

fs::path private_fallback_folder(const EnvLookup& env) {
  if (auto runtime = absolute_var(env, "XDG_RUNTIME_DIR")) return *runtime / "vorin";
  // The user id keeps the folders of different users apart in the shared /tmp.
  return fs::path("/tmp") / ("vorin-" + std::to_string(::getuid()));
}

// `private_base` is the fallback folder without the profile, because that is the level whose
// ownership is checked. For user 1000 with profile "work" and no runtime folder, `path` is
// /tmp/vorin-1000/profiles/work and `private_base` is /tmp/vorin-1000.
DataRoot app_data_root_info(const EnvLookup& env) {
  const auto profile = profile_from_env(env);
  if (auto dir = app_data_dir(env)) return DataRoot{with_profile(*dir, profile), std::nullopt};
  const fs::path base = private_fallback_folder(env);
  return DataRoot{with_profile(base, profile), base};
}

// Drops `private_base`, so code about to create the folder needs `app_data_root_info` and
// `prepare_data_root` instead.
fs::path app_data_root(const EnvLookup& env) { return app_data_root_info(env).path; }
fs::path app_data_root() { return app_data_root(process_env()); }

Status prepare_data_root(const DataRoot& root) {
  if (root.private_base) {
    // The check must come before `create_directories`, which would accept an existing folder
    // whoever owns it and would create a missing one with default permissions.
    if (auto checked = ensure_private_folder(*root.private_base); !checked) {
      log_line("data root not used: " + checked.error().display());
      return checked.error();
    }
  }
  std::error_code ec;
  fs::create_directories(root.path, ec);
  if (ec) return app_error_io_errno(root.path.string(), ec.value());
  return {};
}

Result<fs::path, IpcError> project_data_dir(const EnvLookup& env) {
  auto dir = app_local_data_dir(env);
  if (!dir) return IpcError{ErrorKind::Io, "the app data folder is unknown: " + dir.error()};
  return with_profile(*dir, profile_from_env(env));
}
Result<fs::path, IpcError> project_data_dir() { return project_data_dir(process_env()); }

// The reason for an unknown folder is dropped here; `project_data_dir` reports it.
std::optional<fs::path> project_app_dir(const EnvLookup& env) {
  auto dir = app_local_data_dir(env);
  if (!dir) return std::nullopt;
  return with_profile(*dir, profile_from_env(env)) / "repos";
}
std::optional<fs::path> project_app_dir() { return project_app_dir(process_env()); }

Result<std::optional<fs::path>, std::string> webview_data_dir(const EnvLookup& env) {
  const auto profile = profile_from_env(env);
  // An empty optional is a success meaning "use the default". It is returned before any folder is
  // looked up, so a missing HOME is no error without a profile.
  if (!profile) return std::optional<fs::path>{};
  auto dir = app_local_data_dir(env);
  if (!dir) return dir.error();
  return std::optional<fs::path>{with_profile(*dir, profile)};
}

Result<fs::path, std::string> themes_dir(const EnvLookup& env) {
  auto dir = app_config_dir(env);
  if (!dir) return dir.error();
  return with_profile(*dir, profile_from_env(env)) / "themes";
}

std::string profiled_store_file_name(std::string_view stem, const std::optional<std::string>& profile) {
  std::string name(stem);
  if (profile) name += "-" + *profile;
  return name + ".json";
}

std::string window_state_file_name(const std::optional<std::string>& profile) {
  return profiled_store_file_name(".window-state", profile);
}

}  // namespace vorin
