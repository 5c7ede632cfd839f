#pragma once
// The message parts of the answer requests, shared by the dialects that use them.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/ai/ai_prompt.hpp"

namespace vorin {

// The user messages: the context (when there is one), then the task.
nlohmann::json chat_messages_json(const AiPrompt& prompt);

// A whole Messages body: model, max_tokens, system blocks (the context block
// marked for caching), the task as the one user message, stream.
nlohmann::json anthropic_messages_json(const AiPrompt& prompt, std::uint32_t max_tokens);

}  // namespace vorin
