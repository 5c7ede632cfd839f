#pragma once
// How hard the writer asks a model to think; the prompt's reasoning level is
// this choice plus one (0 when none was asked for).

#include <cstdint>
#include <optional>

#include "base/json_form.hpp"

namespace vorin {

enum class AiThink : std::uint8_t { low, medium, high };

constexpr auto json_form(JsonFormOf<AiThink>) { return json_enum<AiThink>("low", "medium", "high"); }

constexpr std::uint8_t reasoning_level_of(std::optional<AiThink> think) {
  return think ? static_cast<std::uint8_t>(static_cast<std::uint8_t>(*think) + 1) : std::uint8_t{0};
}

}  // namespace vorin
