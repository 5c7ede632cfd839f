#pragma once
// One short exchange with a provider that answers JSON: a model list, a
// model's details, OpenRouter's host listings. It runs on the calling thread
// within the transport's short-exchange limit, with no cancel, and no service
// lock is held meanwhile.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_http_request.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_service.hpp"

namespace vorin {

// Body caps of the short exchanges.
inline constexpr std::size_t model_list_body_cap = 33554432;   // 32 MiB
inline constexpr std::size_t model_show_body_cap = 4194304;    // 4 MiB

struct ProviderReply {
  std::uint16_t status = 0;
  std::string body;
};

// The status and the body, up to `cap` bytes; only transport trouble fails.
AiResult<ProviderReply> provider_exchange(AiService& service, AiHttpRequest request, std::size_t cap);

// A success status with a JSON body gives the value; another status is the
// provider's refusal, a body that is not JSON bad_response "not JSON".
AiResult<nlohmann::json> reply_json(AiProviderId provider, const ProviderReply& reply);

AiResult<nlohmann::json> provider_get_json(AiService& service, AiProviderId provider, AiHttpRequest request,
                                           std::size_t cap);
AiResult<nlohmann::json> openrouter_get_json(AiService& service, AiHttpRequest request, std::size_t cap);

}  // namespace vorin
