#pragma once
// The answer of the window-effect request on this platform: no effect is ever applied.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorin {

enum class VibrancyEffect { Mica, Acrylic, None };

std::optional<VibrancyEffect> parse_vibrancy_effect(std::string_view text);

struct VibrancyResult {
  std::string applied;  // "mica", "acrylic", "vibrancy" or "none"
  std::optional<std::string> reason;
  bool operator==(const VibrancyResult&) const = default;
};

// "none" with "unsupported" for mica and acrylic; "none" with no reason for none.
VibrancyResult vibrancy_result(VibrancyEffect effect);

// {"applied": ..., "reason": ... or null}
nlohmann::ordered_json vibrancy_result_to_json(const VibrancyResult& result);

}  // namespace vorin
