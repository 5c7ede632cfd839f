#pragma once
// The hosts that serve one OpenRouter model, each marked when it keeps no
// data (zero data retention). Both of OpenRouter's listings are asked anew on
// every call, one after the other, without a key.

#include <string_view>

#include "core/ai/ai_model_records.hpp"
#include "core/ai/ai_service.hpp"

namespace vorin {

// A model id with an empty part, "." or ".." answers model_not_found without
// a request. A failed retention listing leaves `zdr_known` false; a failed
// host listing answers no hosts and its failure. Each failure is logged.
AiOpenrouterHosts fetch_openrouter_hosts(AiService& service, std::string_view model);

}  // namespace vorin
