/*
 * Gives this device a name that stays the same between runs as long as its store can be read and
 * written. Failures are logged and never reach the caller, who gets a usable name either way.
 */
#include "core/app/device_name.hpp"

#include "core/app/data_folders.hpp"
#include "core/app/kv_store.hpp"
#include "core/log/log_line.hpp"
#include "core/project/object_id.hpp"
#include "core/stats/device_label.hpp"

namespace vorin {

std::string make_device_name(const EnvLookup& env) {
  auto host = env("COMPUTERNAME");
  if (!host) host = env("HOSTNAME");
  return stats_device_label(host.value_or(""), new_object_id().substr(0, 4));
}

std::string load_device_info(const std::optional<std::filesystem::path>& store_file, const EnvLookup& env) {
  if (!store_file) {
    log_line("device store unavailable: the app data folder is unknown");
    return make_device_name(env);
  }
  // Opened with auto-save, so the `set` below writes the file at once.
  auto store = KvStore::open(*store_file, true);
  if (!store) {
    log_line("device store unavailable: " + store.error().display());
    return make_device_name(env);
  }
  // The type is checked before `get`, which throws for a value that is not a string.
  if (auto id = store->get("id"); id && id->is_string() && is_short_token(id->get<std::string>()))
    return id->get<std::string>();
  std::string name = make_device_name(env);
  // If saving fails, the name holds for this call only and a later one makes another.
  if (auto saved = store->set("id", name); !saved) log_line("device id not saved: " + saved.error().display());
  return name;
}

std::string load_device_info(const EnvLookup& env) {
  auto folder = app_data_dir(env);
  if (!folder) return load_device_info(std::nullopt, env);
  return load_device_info(*folder / profiled_store_file_name("device", profile_from_env(env)), env);
}

}  // namespace vorin
