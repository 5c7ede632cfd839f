#pragma once
// How requests through OpenRouter are routed: only to hosts that keep no data
// (on unless the writer turns it off), optionally pinned to one host.

#include <optional>
#include <string>

#include "base/json_form.hpp"

namespace vorin {

struct AiOpenrouterPin {
  std::string model;
  std::string host;
  std::string label;
  bool operator==(const AiOpenrouterPin&) const = default;
};

constexpr auto json_form(JsonFormOf<AiOpenrouterPin>) {
  return json_record("AiOpenrouterPin", json_field("model", &AiOpenrouterPin::model),
                     json_field("host", &AiOpenrouterPin::host), json_field("label", &AiOpenrouterPin::label));
}

struct AiOpenrouterRoute {
  bool is_private = true;
  std::optional<AiOpenrouterPin> pin;
  bool operator==(const AiOpenrouterRoute&) const = default;
};

constexpr auto json_form(JsonFormOf<AiOpenrouterRoute>) {
  return json_record("AiOpenrouterRoute", json_field("private", &AiOpenrouterRoute::is_private).or_default(),
                     json_field("pin", &AiOpenrouterRoute::pin));
}

}  // namespace vorin
