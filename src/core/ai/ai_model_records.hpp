#pragma once
// What the front end is told about the models of a provider and about the
// hosts that serve an OpenRouter model.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json_form.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin {

// Where a listed model comes from: the provider's own list, the built-in
// catalogue, or a model the writer added.
enum class AiModelSource : std::uint8_t { provider, catalogue, custom };

constexpr auto json_form(JsonFormOf<AiModelSource>) {
  return json_enum<AiModelSource>("provider", "catalogue", "custom");
}

struct AiModel {
  std::string id;
  std::string label;
  std::optional<std::uint32_t> context;  // tokens
  AiModelSource source = AiModelSource::provider;
  bool operator==(const AiModel&) const = default;
};

constexpr auto json_form(JsonFormOf<AiModel>) {
  return json_record("AiModel", json_field("id", &AiModel::id), json_field("label", &AiModel::label),
                     json_field("context", &AiModel::context), json_field("source", &AiModel::source));
}

struct AiModelList {
  AiProviderId provider = AiProviderId::anthropic;
  std::vector<AiModel> models;
  std::optional<AiFailure> failure;  // the live list could not be had; the catalogue stood in
  bool operator==(const AiModelList&) const = default;
};

constexpr auto json_form(JsonFormOf<AiModelList>) {
  return json_record("AiModelList", json_field("provider", &AiModelList::provider),
                     json_field("models", &AiModelList::models), json_field("failure", &AiModelList::failure));
}

struct AiOpenrouterHost {
  std::string host;   // the identifier a pin names
  std::string label;  // display name
  bool zdr = false;   // on the zero-data-retention list
  bool operator==(const AiOpenrouterHost&) const = default;
};

constexpr auto json_form(JsonFormOf<AiOpenrouterHost>) {
  return json_record("AiOpenrouterHost", json_field("host", &AiOpenrouterHost::host),
                     json_field("label", &AiOpenrouterHost::label), json_field("zdr", &AiOpenrouterHost::zdr));
}

struct AiOpenrouterHosts {
  std::vector<AiOpenrouterHost> hosts;
  bool zdr_known = false;  // the retention list was had, so a false `zdr` means the host keeps data
  std::optional<AiFailure> failure;
  bool operator==(const AiOpenrouterHosts&) const = default;
};

constexpr auto json_form(JsonFormOf<AiOpenrouterHosts>) {
  return json_record("AiOpenrouterHosts", json_field("hosts", &AiOpenrouterHosts::hosts),
                     json_field("zdr_known", &AiOpenrouterHosts::zdr_known),
                     json_field("failure", &AiOpenrouterHosts::failure));
}

// The connection test: the model answered, and how long the call took.
struct AiTestOk {
  std::string model;
  std::uint32_t ms = 0;  // from the request's start to the answer's end
  bool operator==(const AiTestOk&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTestOk>) {
  return json_record("AiTestResult::Ok", json_field("model", &AiTestOk::model), json_field("ms", &AiTestOk::ms));
}

struct AiTestFailed {
  AiFailure failure = AiFailure::bad_response;
  std::optional<std::string> detail;
  bool operator==(const AiTestFailed&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTestFailed>) {
  return json_record("AiTestResult::Failed", json_field("failure", &AiTestFailed::failure),
                     json_field("detail", &AiTestFailed::detail));
}

using AiTestResult = std::variant<AiTestOk, AiTestFailed>;

constexpr auto json_form(JsonFormOf<AiTestResult>) {
  return json_tagged<AiTestResult>("AiTestResult", "ok", "failed");
}

}  // namespace vorin
