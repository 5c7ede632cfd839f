/*
 * Parses the requested window effect and answers that none was applied, giving a reason only when
 * an effect was really asked for.
 */
#include "shell/logic/window_vibrancy.hpp"

namespace vorin {

// Matches exact lower-case words; "Mica" gives nullopt, which is distinct from the valid request
// "none".
std::optional<VibrancyEffect> parse_vibrancy_effect(std::string_view text) {
  if (text == "mica") return VibrancyEffect::Mica;
  if (text == "acrylic") return VibrancyEffect::Acrylic;
  if (text == "none") return VibrancyEffect::None;
  return std::nullopt;
}

VibrancyResult vibrancy_result(VibrancyEffect effect) {
  if (effect == VibrancyEffect::None) return VibrancyResult{"none", std::nullopt};
  return VibrancyResult{"none", "unsupported"};
}

nlohmann::ordered_json vibrancy_result_to_json(const VibrancyResult& result) {
  // A missing reason is written as an explicit null, so the key is present either way.
  return nlohmann::ordered_json{{"applied", result.applied},
                                {"reason", result.reason ? nlohmann::ordered_json(*result.reason) : nullptr}};
}

}  // namespace vorin
