#pragma once
// A model as the assistant names it: its provider and the provider's model id.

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

}  // namespace vorin
