/*
 * Gives the device a short name meant to stay the same between runs. load_device_info returns the
 * valid name stored under "id", or builds one from the host name and part of a fresh object id and
 * stores it. Failures of the folder, the store or the save are logged and not returned, so the
 * caller still gets a name, but an unsaved one is built anew on the next run.
 */
#include "commands/device_name.hpp"

#include "core/app/data_folders.hpp"
#include "core/app/kv_store.hpp"
#include "core/log/log_line.hpp"
#include "core/project/object_id.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

// With the hyphen and the four-character suffix of fresh_device_name, a name has at most 24 + 1 +
// 4 = 29 bytes, within the 40 that is_valid_device_name accepts.
constexpr std::size_t kSlugLength = 24;

bool is_ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string_view strip_hyphens_end(std::string_view text) {
  while (!text.empty() && text.back() == '-') text.remove_suffix(1);
  return text;
}

std::string fresh_device_name(const EnvLookup& env) {
  std::optional<std::string> host = env("COMPUTERNAME");
  // HOSTNAME is asked only when COMPUTERNAME is absent. With neither, the empty host name leads to
  // "device" plus the suffix.
  if (!host) host = env("HOSTNAME");
  return make_device_name(host.value_or(""), new_object_id().substr(0, 4));
}

}  // namespace

bool is_valid_device_name(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

std::string make_device_name(std::string_view host_name, std::string_view suffix) {
  // Lowercased first, because is_valid_device_name refuses capitals although the loop below would
  // let them through.
  const std::string lowered = to_lower_full(trim_white_space(host_name));
  std::string slug;
  // Every byte outside ASCII letters and digits (a whole multi-byte character
  // included) becomes at most one hyphen.
  for (const char c : lowered) {
    if (is_ascii_alnum(c)) {
      slug.push_back(c);
    } else if (!slug.empty() && slug.back() != '-') {
      slug.push_back('-');
    }
  }
  std::string_view trimmed = strip_hyphens_end(slug);
  while (!trimmed.empty() && trimmed.front() == '-') trimmed.remove_prefix(1);
  // Trimmed again because the cut at 24 bytes can fall just after a hyphen, which would double the
  // one before the suffix. As a full example, "Büro PC_1" with the suffix "a1b2" becomes
  // "b-ro-pc-1-a1b2".
  trimmed = strip_hyphens_end(trimmed.substr(0, kSlugLength));
  std::string name = trimmed.empty() ? std::string("device") : std::string(trimmed);
  // The suffix is added unchecked: it must itself be lowercase letters, digits or hyphens, or the
  // stored name is refused on the next load.
  return name + "-" + std::string(suffix);
}

std::string load_device_info(const EnvLookup& env) {
  auto folder = app_data_dir(env);
  if (!folder.ok()) {
    log_line("device store unavailable: " + folder.error());
    return fresh_device_name(env);
  }
  auto store = KvStore::open(*folder / profiled_store_file_name("device", profile_from_env(env)), true);
  if (!store.ok()) {
    log_line("device store unavailable: " + store.error().display());
    return fresh_device_name(env);
  }
  if (const auto stored = store->get("id"); stored && stored->is_string()) {
    const auto name = stored->get<std::string>();
    // A stored value that is not a string or breaks the rules falls through and is overwritten
    // with a fresh name.
    if (is_valid_device_name(name)) return name;
  }
  std::string name = fresh_device_name(env);
  if (auto saved = store->set("id", name); !saved.ok()) log_line("device id not saved: " + saved.error().display());
  return name;
}

}  // namespace vorin
