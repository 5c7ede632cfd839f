#pragma once
// The settings block of the self-updater, built into the configuration.

#include <nlohmann/json.hpp>

namespace vorin {

// {"endpoints": [...], "pubkey": "...", "requireSignedVersion": true, "windows": {"installMode": "passive"}}
const nlohmann::ordered_json& updater_settings();

}  // namespace vorin
