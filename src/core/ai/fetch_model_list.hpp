#pragma once
// The model list of a provider as the picker shows it: the live list, asked
// of the provider once and then served from the service's cache until a
// refresh or a change of the provider's key or endpoint; the catalogue's
// models when the live list cannot be had; the writer's own models of the
// provider after them. A successful list also fills the model details its
// reply carries.

#include "base/result.hpp"
#include "core/ai/ai_model_records.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_service.hpp"

namespace vorin {

// Fails only when ai.json cannot be loaded; provider trouble is the list's
// `failure` (and one log line).
Result<AiModelList> fetch_model_list(AiService& service, AiProviderId provider, bool refresh);

}  // namespace vorin
