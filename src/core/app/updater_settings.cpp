#include "core/app/updater_settings.hpp"

namespace vorin {

const nlohmann::ordered_json& updater_settings() {
  // The public half of the release signing key (a minisign public-key file as one base64 line).
  static const nlohmann::ordered_json settings = {
      {"endpoints", nlohmann::ordered_json::array({"https://updates.vorin.app/alpha-ai.json"})},
      {"pubkey",
       "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRkQwMDVBMzYzQ0I1MDFDQQpSV1RLQWJVOE5sb0EvWWJxM1JHbUxTU2"
       "1Vd0hjVURGRnZESXl1OHNvT1BQTmZqdUxFQWRCcjFlbwo="},
      {"requireSignedVersion", true},
      {"windows", {{"installMode", "passive"}}},
  };
  return settings;
}

}  // namespace vorin
