#pragma once
// A model the writer added by hand to a provider's list, with its context
// window when the writer knows it.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json_form.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin {

struct AiCustomModel {
  AiProviderId provider = AiProviderId::anthropic;
  std::string id;
  std::optional<std::uint32_t> context;  // tokens
  bool operator==(const AiCustomModel&) const = default;
};

constexpr auto json_form(JsonFormOf<AiCustomModel>) {
  return json_record("AiCustomModel", json_field("provider", &AiCustomModel::provider),
                     json_field("id", &AiCustomModel::id), json_field("context", &AiCustomModel::context));
}

}  // namespace vorin
