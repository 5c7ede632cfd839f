/*
 * Settles on a device name by trying the stored one first and making a new one when that is
 * missing or unusable. Storage trouble is logged and doesn't stop the caller, who gets a name on
 * every path.
 */
#include "commands/app/device_name.hpp"

#include "core/app/data_folders.hpp"
#include "core/app/kv_store.hpp"
#include "base/log_line.hpp"
#include "core/values/object_id.hpp"
#include "core/stats/device_label.hpp"

namespace vorin {
namespace {

std::string fresh_device_name(const EnvLookup& env) {
  std::optional<std::string> host = env("COMPUTERNAME");
  if (!host) host = env("HOSTNAME");
  // The id's 4 characters tell apart devices with the same host name: "My Laptop.local" with
  // "3fa2" gives "my-laptop-local-3fa2".
  return make_device_name(host.value_or(""), new_object_id().substr(0, 4));
}

}  // namespace

bool is_valid_device_name(std::string_view name) { return is_short_token(name); }

std::string make_device_name(std::string_view host_name, std::string_view suffix) {
  return stats_device_label(host_name, suffix);
}

std::string this_device_name(const EnvLookup& env) {
  auto folder = app_data_dir(env);
  if (!folder.ok()) {
    log_line("device store unavailable: " + folder.error());
    return fresh_device_name(env);
  }
  auto store = KvStore::open(*folder / profiled_store_file_name("device", profile_from_env(env)), true);
  if (!store.ok()) {
    log_line("device store unavailable: " + store.error().display());
    // Nothing is stored on this path, so the next call makes another name with a new suffix.
    return fresh_device_name(env);
  }
  if (const auto stored = store->get("id"); stored && stored->is_string()) {
    const auto name = stored->get<std::string>();
    // A stored text that breaks the name rules is passed over and overwritten below.
    if (is_valid_device_name(name)) return name;
  }
  std::string name = fresh_device_name(env);
  if (auto saved = store->set("id", name); !saved.ok()) log_line("device id not saved: " + saved.error().display());
  return name;
}

}  // namespace vorin
