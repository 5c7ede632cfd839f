#include "core/app/updater_settings.hpp"

namespace vorin {

const nlohmann::ordered_json& updater_settings() {
  // The public half of the release signing key (a minisign public-key file as one base64 line).
  static const nlohmann::ordered_json settings = {
      {"endpoints", nlohmann::ordered_json::array({"https://updates.vorin.app/alpha-ai.json"})},
      {"pubkey",
       "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRkM3QTE1QzVGODgzM0UyRQpSV1F1UG9QNHhSVjYvUGNsQVhDWjkzcm4rMlVJVlU5"
       "QmtsWjFYUDg3V000MFNVSjRETVhvWEVWQQo="},
      {"requireSignedVersion", true},
      {"windows", {{"installMode", "passive"}}},
  };
  return settings;
}

}  // namespace vorin
