#pragma once
// One model call from start to finished answer: the credential, the request
// of the first reasoning step still worth trying, the exchange, and on a
// refusal either a smaller request (without the reasoning parameter, or
// without the reasoning allowance) or one timed retry when the provider asks
// to wait at most the retry cap; then the streamed answer read by the
// provider's parser and finished into an answer or a classified failure.
//
// What a successful call had to drop is remembered for the model at its
// provider and base address, so later calls start at the step that worked.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_http.hpp"
#include "core/ai/ai_prompt.hpp"
#include "core/ai/ai_request.hpp"
#include "core/ai/answer_state.hpp"
#include "core/ai/reasoning_rules.hpp"

namespace vorin {

// Yields the key or account token (may be empty), or why there is none.
using AiCredentialSource = std::function<AiResult<std::string>()>;

// Shared by every call of the service; locked only to copy or store an entry.
struct AiLadderMemory {
  std::mutex mutex;  // leaf: guards `drops`
  // Keyed by provider and "<base address>|<model id>".
  std::map<std::pair<AiProviderId, std::string>, ReasoningRefusals> drops;
};

// What was learned for one provider's models goes (its key or endpoint changed).
void forget_ladder_memory(AiLadderMemory& memory, AiProviderId provider);

// The base address of a call: a custom endpoint's request base, else the Ollama endpoint.
std::string call_base_address(const AiCallTarget& target);

struct AiCallContext {
  AiCallTarget target;  // provider, origins, what is known of the model, the endpoint
  const AiHttp* transport = nullptr;
  AiCredentialSource credential;
  AiLadderMemory* ladder_memory = nullptr;  // none: nothing is learned
};

AiResult<AiAnswer> call_with_retries(const AiCallContext& context, const AiPrompt& prompt,
                                     const std::atomic<bool>& cancel);

}  // namespace vorin
