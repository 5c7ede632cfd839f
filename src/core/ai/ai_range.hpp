#pragma once
// A span of a scene's text that an assistant's work is limited to, in UTF-16
// code units of the stored body.

#include <cstdint>

#include "base/json_form.hpp"

namespace vorin {

struct AiRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool operator==(const AiRange&) const = default;
};

constexpr auto json_form(JsonFormOf<AiRange>) {
  return json_record("AiRange", json_field("start", &AiRange::start), json_field("end", &AiRange::end));
}

}  // namespace vorin
