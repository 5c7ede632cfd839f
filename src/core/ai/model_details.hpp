#pragma once
// What the request builder and the estimates know of a model. Anthropic,
// Gemini and OpenRouter tell it in their model lists (fetched at most once on
// its behalf until the provider's caches are forgotten); a local Ollama
// server is asked about the one model; the others say nothing beyond the
// catalogue.

#include "core/ai/ai_model_details.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_service.hpp"

namespace vorin {

// May ask the provider; never fails: without an answer, the catalogue's
// details (for Ollama the empty details, cached as well).
AiModelDetails model_details_for(AiService& service, const AiModelRef& model);

// The cached details, else the catalogue's; never asks anyone.
AiModelDetails cached_model_details(AiService& service, const AiModelRef& model);

}  // namespace vorin
