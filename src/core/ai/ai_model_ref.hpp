#pragma once
// A model of one provider, and the models a writer added to a provider's list
// by hand. Both travel as command arguments and live in `ai.json`.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json_form.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin {

struct AiModelRef {
  AiProviderId provider = AiProviderId::anthropic;
  std::string model;
  bool operator==(const AiModelRef&) const = default;
};

constexpr auto json_form(JsonFormOf<AiModelRef>) {
  return json_record("AiModelRef", json_field("provider", &AiModelRef::provider),
                     json_field("model", &AiModelRef::model));
}

// The pair (provider, id) is an entry's identity.
struct AiCustomModel {
  AiProviderId provider = AiProviderId::anthropic;
  std::string id;
  std::optional<std::uint32_t> context;  // tokens; none when unknown
  bool operator==(const AiCustomModel&) const = default;
};

constexpr auto json_form(JsonFormOf<AiCustomModel>) {
  return json_record("AiCustomModel", json_field("provider", &AiCustomModel::provider),
                     json_field("id", &AiCustomModel::id), json_field("context", &AiCustomModel::context));
}

}  // namespace vorin
