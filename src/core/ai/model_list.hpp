#pragma once
// A provider's model-list reply read into the models a writer can pick, and
// the list the picker shows: the live list, or the catalogue's models when the
// live list could not be had, with the writer's own models after them.

#include <vector>

#include <nlohmann/json.hpp>

#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_model_records.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin {

// Most models kept from a custom endpoint's list.
inline constexpr std::size_t custom_model_list_cap = 2000;

// The models of a reply, source "provider", in the reply's order (OpenAI's by
// id). Entries without a usable id, and models that cannot answer a chat
// (embeddings, speech, pictures, ...), are left out. A reply without its list
// fails with `bad_response` "unexpected model list".
AiResult<std::vector<AiModel>> parse_model_list(AiProviderId provider, const nlohmann::json& reply);

AiModelList merge_model_list(AiProviderId provider, const AiResult<std::vector<AiModel>>& parsed,
                             const std::vector<AiCustomModel>& custom_models);

}  // namespace vorin
