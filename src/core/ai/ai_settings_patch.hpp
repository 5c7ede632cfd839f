#pragma once
// The one change the front end makes to ai.json: every key optional, only
// those present change anything. Checked first (the first refusal is the
// answer and nothing changes), then applied under the settings lock in a
// fixed order, then the caches of what changed are dropped.

#include <optional>
#include <string>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/ai/ai_endpoint.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_openrouter_route.hpp"
#include "core/ai/ai_provider_status.hpp"
#include "core/ai/ai_service.hpp"

namespace vorin {

struct AiEndpointInput {
  std::string name;
  std::string base_url;
  AiEndpointFormat format = AiEndpointFormat::openai_chat;
  bool operator==(const AiEndpointInput&) const = default;
};

constexpr auto json_form(JsonFormOf<AiEndpointInput>) {
  return json_record("AiEndpointInput", json_field("name", &AiEndpointInput::name),
                     json_field("base_url", &AiEndpointInput::base_url),
                     json_field("format", &AiEndpointInput::format));
}

// A missing key and a null mean the same: left as it is.
struct AiSettingsPatch {
  std::optional<AiModelRef> model;
  std::optional<std::string> ollama_endpoint;
  std::optional<bool> keep_fresh;
  std::optional<AiCustomModel> add_custom;
  std::optional<AiModelRef> remove_custom;
  std::optional<AiOpenrouterRoute> openrouter;
  std::optional<AiEndpointInput> set_endpoint;
  std::optional<bool> remove_endpoint;
  bool operator==(const AiSettingsPatch&) const = default;
};

constexpr auto json_form(JsonFormOf<AiSettingsPatch>) {
  return json_record("AiSettingsPatch", json_field("model", &AiSettingsPatch::model),
                     json_field("ollama_endpoint", &AiSettingsPatch::ollama_endpoint),
                     json_field("keep_fresh", &AiSettingsPatch::keep_fresh),
                     json_field("add_custom", &AiSettingsPatch::add_custom),
                     json_field("remove_custom", &AiSettingsPatch::remove_custom),
                     json_field("openrouter", &AiSettingsPatch::openrouter),
                     json_field("set_endpoint", &AiSettingsPatch::set_endpoint),
                     json_field("remove_endpoint", &AiSettingsPatch::remove_endpoint));
}

// Applies the patch and answers the overview after it. Moving the endpoint
// to another origin gives it a new id and deletes the old id's key; any change
// of its base URL or format, and any change of the local server's address,
// withdraws the consents given to that server.
Result<AiOverview> ai_settings_set(AiService& service, const AiSettingsPatch& patch);

}  // namespace vorin
