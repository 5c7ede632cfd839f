#pragma once
// One event of a streamed answer, already read as JSON, into the answer
// state, per provider dialect; and the finished answer or failure made from
// the state at the end. Unknown events, missing keys and values of the wrong
// type are passed over (counts as 0, texts as absent).

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ai/ai_error.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/answer_state.hpp"

namespace vorin {

// A number as its JSON text, a text as itself, an array as the "text" of its
// parts of "type" "text"; anything else empty.
std::string content_text(const nlohmann::json& value);
// The count at the path: 0 when missing or not a non-negative integer,
// capped at the largest 32-bit count.
std::uint32_t json_u32_at(const nlohmann::json& value, std::initializer_list<const char*> path);
std::optional<std::string> json_text_at(const nlohmann::json& value, std::initializer_list<const char*> path);

using AiParse = AiResult<void>;

AiParse parse_chat_event(AnswerState& state, const nlohmann::json& event);       // chat completions
AiParse parse_responses_event(AnswerState& state, const nlohmann::json& event);  // Responses
AiParse parse_anthropic_event(AnswerState& state, const nlohmann::json& event);  // Messages
AiParse parse_gemini_chunk(AnswerState& state, const nlohmann::json& chunk);
AiParse parse_ollama_line(AnswerState& state, const nlohmann::json& line);

AiResult<AiAnswer> finish_answer(const AnswerState& state, AiProviderId provider);

}  // namespace vorin
