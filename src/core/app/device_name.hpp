#pragma once
// The device name every opened project is told: kept in the per-user file "device.json"
// ("device-{}.json" with a profile) under "id", made once from the host name.

#include <filesystem>
#include <optional>
#include <string>

#include "core/app/profile.hpp"

namespace vorin {

// The host name (COMPUTERNAME, else HOSTNAME, else empty) as a slug, "-", and the first four
// characters of a fresh object id.
std::string make_device_name(const EnvLookup& env);

// The stored name when it is valid; otherwise a fresh one, stored. The store unavailable or not
// saved is logged ("device store unavailable: {}", "device id not saved: {}") and a fresh name
// is answered.
std::string load_device_info(const EnvLookup& env);
std::string load_device_info(const std::optional<std::filesystem::path>& store_file, const EnvLookup& env);

}  // namespace vorin
