/*
 * Folds streamed JSON events into an AnswerState, then turns the finished state into an AiAnswer
 * or an error. The parsers read each event through lookups that answer null for whatever is
 * absent, so an odd event changes little instead of throwing. Text goes in through
 * append_answer_text, which only raises a flag at the cap; finish_answer is where that flag
 * becomes a failure. Events must arrive in stream order on one state, because later counts and
 * finish marks overwrite earlier ones, and finish_answer comes last.
 */
#include "core/ai/answer_parsers.hpp"

#include <limits>
#include <string_view>

#include "base/ascii.hpp"
#include "core/ai/ai_error_classes.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/strip_think.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

// One static null outlives every caller, so a failed lookup can still return a reference and
// lookups can be chained without checks in between.
const json& null_value() {
  static const json null;
  return null;
}

const json& member(const json& value, const char* key) {
  if (!value.is_object()) return null_value();
  const auto found = value.find(key);
  return found == value.end() ? null_value() : *found;
}

// After the first miss each further key is looked up in null and gives null again, so a path may
// break at any depth. The result points into `value`, which must outlive it.
const json& walk(const json& value, std::initializer_list<const char*> path) {
  const json* at = &value;
  for (const char* key : path) at = &member(*at, key);
  return *at;
}

const json& first_element(const json& value) {
  return value.is_array() && !value.empty() ? value.front() : null_value();
}

bool has_member(const json& value, const char* key) { return value.is_object() && value.contains(key); }

bool is_text(const json& value, std::string_view text) {
  return value.is_string() && value.get_ref<const std::string&>() == text;
}

bool non_empty_text(const json& value) { return value.is_string() && !value.get_ref<const std::string&>().empty(); }

std::string_view type_of(const json& event) {
  const json& type = member(event, "type");
  return type.is_string() ? std::string_view(type.get_ref<const std::string&>()) : std::string_view();
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim_start(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  return text;
}

bool is_blank(std::string_view text) {
  for (const char c : text) {
    if (!is_space(c)) return false;
  }
  return true;
}

AiError stopped_by_server(std::string_view reason) {
  return ai_error(AiFailure::bad_response, "stopped by the server (" + std::string(reason) + ")");
}

}  // namespace

std::string content_text(const json& value) {
  // A delta may carry a bare number as its content: 7 is appended as "7" rather than lost.
  if (value.is_number()) return value.dump();
  if (value.is_string()) return value.get<std::string>();
  std::string out;
  if (value.is_array()) {
    for (const json& part : value) {
      if (is_text(member(part, "type"), "text") && member(part, "text").is_string())
        out += member(part, "text").get_ref<const std::string&>();
    }
  }
  return out;
}

std::uint32_t json_u32_at(const json& value, std::initializer_list<const char*> path) {
  const json& count = walk(value, path);
  // The JSON reader stores non-negative integers as unsigned, so parsed counts come through here.
  // 5000000000 becomes 4294967295; a plain cast would wrap it to 705032704.
  if (count.is_number_unsigned()) {
    const auto wide = count.get<std::uint64_t>();
    return wide > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                            : static_cast<std::uint32_t>(wide);
  }
  // Covers values stored as signed integers. Negative numbers and fractions, even 12.0, fall
  // through to 0.
  if (count.is_number_integer() && count.get<std::int64_t>() >= 0) {
    return static_cast<std::uint32_t>(std::min<std::int64_t>(count.get<std::int64_t>(),
                                                             std::numeric_limits<std::uint32_t>::max()));
  }
  return 0;
}

std::optional<std::string> json_text_at(const json& value, std::initializer_list<const char*> path) {
  const json& text = walk(value, path);
  if (!text.is_string()) return std::nullopt;
  return text.get<std::string>();
}

AiParse parse_chat_event(AnswerState& state, const json& event) {
  // "error": null counts as no error here, while the Gemini and Ollama parsers go by the key's
  // presence alone.
  if (!member(event, "error").is_null()) return error_event_failure(event);
  const json& choice = first_element(member(event, "choices"));
  const json& delta = member(choice, "delta");
  // An event with an empty "choices" array, or a delta without content, yields an empty text here,
  // so the append changes nothing and the usage below is still read.
  append_answer_text(state, content_text(member(delta, "content")));
  const json& details = member(delta, "reasoning_details");
  if (non_empty_text(member(delta, "reasoning")) || non_empty_text(member(delta, "reasoning_content")) ||
      (details.is_array() && !details.empty()))
    state.reasoning_seen = true;
  const json& finish = member(choice, "finish_reason");
  if (finish.is_string()) {
    const std::string& reason = finish.get_ref<const std::string&>();
    // The last branch asks whether `truncated` holds a value at all, not whether it is true. So
    // "length" followed by "stop" stays true, "stop" followed by "length" ends true, and "stop"
    // alone gives false.
    if (reason == "length") state.truncated = true;
    else if (reason == "content_filter" || reason == "error" || reason == "abort") return stopped_by_server(reason);
    else if (!state.truncated) state.truncated = false;
  }
  const json& usage = member(event, "usage");
  // Usage replaces the counts and is never added up; an event whose usage is null or absent leaves
  // them alone. No branch here sets `done`: this dialect ends at "[DONE]" or at the body's end.
  if (usage.is_object()) {
    state.input_tokens = json_u32_at(usage, {"prompt_tokens"});
    state.output_tokens = json_u32_at(usage, {"completion_tokens"});
    state.cached_tokens = json_u32_at(usage, {"prompt_tokens_details", "cached_tokens"});
  }
  return {};
}

AiParse parse_responses_event(AnswerState& state, const json& event) {
  const std::string_view type = type_of(event);
  if (type == "response.output_text.delta") {
    if (const json& delta = member(event, "delta"); delta.is_string())
      append_answer_text(state, delta.get_ref<const std::string&>());
  } else if (type == "response.completed") {
    // The final event carries the whole response, and only its usage is taken: the text has
    // already been collected from the deltas, and reading it again would double it.
    const json& usage = walk(event, {"response", "usage"});
    state.input_tokens = json_u32_at(usage, {"input_tokens"});
    state.output_tokens = json_u32_at(usage, {"output_tokens"});
    state.cached_tokens = json_u32_at(usage, {"input_tokens_details", "cached_tokens"});
    state.truncated = false;
    state.done = true;
  } else if (type == "response.failed") {
    return error_event_failure(member(event, "response"));
  } else if (type == "response.incomplete") {
    const std::string reason =
        json_text_at(event, {"response", "incomplete_details", "reason"}).value_or("incomplete");
    // Only running into the output cap is kept as a truncated answer, for finish_answer to report;
    // another reason fails at once with the reason as its message.
    if (reason != "max_output_tokens") return ai_error(AiFailure::bad_response, reason);
    state.output_tokens = json_u32_at(event, {"response", "usage", "output_tokens"});
    state.truncated = true;
    state.done = true;
  } else if (type == "error") {
    // An error event holds its error at the top level, whereas "response.failed" above holds it
    // inside "response".
    return error_event_failure(event);
  } else if (type.starts_with("response.reasoning")) {
    // The prefix takes in the whole family of reasoning events. Their text is dropped; only the
    // fact that reasoning came is kept, for the empty-answer check in finish_answer.
    state.reasoning_seen = true;
  }
  return {};
}

AiParse parse_anthropic_event(AnswerState& state, const json& event) {
  const std::string_view type = type_of(event);
  if (type == "message_start") {
    const json& usage = walk(event, {"message", "usage"});
    const std::uint32_t cache_read = json_u32_at(usage, {"cache_read_input_tokens"});
    // Anthropic reports cached input apart from "input_tokens", so the three are summed to the
    // full prompt: 2000 read from the cache, 50 fresh and 300 newly cached give 2350 input tokens,
    // of which 2000 are cached.
    state.input_tokens = cache_read + json_u32_at(usage, {"input_tokens"}) +
                         json_u32_at(usage, {"cache_creation_input_tokens"});
    state.cached_tokens = cache_read;
    state.output_tokens = json_u32_at(usage, {"output_tokens"});
  } else if (type == "content_block_start") {
    const json& block_type = walk(event, {"content_block", "type"});
    if (is_text(block_type, "thinking") || is_text(block_type, "redacted_thinking")) state.reasoning_seen = true;
  } else if (type == "content_block_delta") {
    const json& delta = member(event, "delta");
    const json& delta_type = member(delta, "type");
    if (is_text(delta_type, "text_delta")) {
      if (const json& text = member(delta, "text"); text.is_string())
        append_answer_text(state, text.get_ref<const std::string&>());
    } else if (is_text(delta_type, "thinking_delta") || is_text(delta_type, "signature_delta")) {
      state.reasoning_seen = true;
    }
  } else if (type == "message_delta") {
    // The count is a running total, so it replaces the one from "message_start". The presence
    // check matters: without it, an event lacking the count would reset it to 0.
    if (has_member(member(event, "usage"), "output_tokens"))
      state.output_tokens = json_u32_at(event, {"usage", "output_tokens"});
    const json& stop = walk(event, {"delta", "stop_reason"});
    // A null stop reason leaves `truncated` as it was. Running out of context window counts as a
    // cut just like reaching the token cap.
    if (stop.is_string())
      state.truncated = is_text(stop, "max_tokens") || is_text(stop, "model_context_window_exceeded");
  } else if (type == "message_stop") {
    state.done = true;
  } else if (type == "error") {
    return error_event_failure(event);
  }
  return {};
}

AiParse parse_gemini_chunk(AnswerState& state, const json& chunk) {
  if (has_member(chunk, "error")) return error_event_failure(chunk);
  const json& candidate = first_element(member(chunk, "candidates"));
  const json& parts = walk(candidate, {"content", "parts"});
  if (parts.is_array()) {
    for (const json& part : parts) {
      const json& thought = member(part, "thought");
      // Thought parts carry their reasoning in "text" as well, so this test must come first or the
      // reasoning would end up in the answer. "thought": false is ordinary answer text.
      if (thought.is_boolean() && thought.get<bool>()) {
        state.reasoning_seen = true;
      } else if (const json& text = member(part, "text"); text.is_string()) {
        append_answer_text(state, text.get_ref<const std::string&>());
      }
    }
  }
  if (has_member(chunk, "usageMetadata")) {
    const json& usage = member(chunk, "usageMetadata");
    state.input_tokens = json_u32_at(usage, {"promptTokenCount"});
    // Gemini counts thinking apart from the visible answer: 120 candidate tokens and 880 thought
    // tokens make 1000 output tokens.
    state.output_tokens = json_u32_at(usage, {"candidatesTokenCount"}) + json_u32_at(usage, {"thoughtsTokenCount"});
    state.cached_tokens = json_u32_at(usage, {"cachedContentTokenCount"});
  }
  const json& finish = member(candidate, "finishReason");
  if (finish.is_string()) {
    state.truncated = is_text(finish, "MAX_TOKENS");
    // This marks the answer complete, but read_answer_stream keeps reading for Gemini, so a later
    // chunk can still update the counts.
    state.done = true;
  }
  return {};
}

AiParse parse_ollama_line(AnswerState& state, const json& line) {
  if (has_member(line, "error")) {
    const json& error = member(line, "error");
    // Compared in lower case, so "Model 'x' Not Found" is recognised too. It must precede the
    // general error handling to give the failure its own kind.
    if (error.is_string() && ascii_lowered(error.get_ref<const std::string&>()).find("not found") != std::string::npos)
      return ai_error(AiFailure::model_not_found, "model not found");
    return error_event_failure(line);
  }
  if (const json& content = walk(line, {"message", "content"}); content.is_string())
    append_answer_text(state, content.get_ref<const std::string&>());
  if (non_empty_text(walk(line, {"message", "thinking"}))) state.reasoning_seen = true;
  const json& done = member(line, "done");
  // The counts and the finish reason are taken from the closing line alone; the lines before it
  // only add text or mark reasoning.
  if (done.is_boolean() && done.get<bool>()) {
    state.input_tokens = json_u32_at(line, {"prompt_eval_count"});
    state.output_tokens = json_u32_at(line, {"eval_count"});
    state.cached_tokens = 0;
    state.truncated = is_text(member(line, "done_reason"), "length");
    state.done = true;
  }
  return {};
}

AiResult<AiAnswer> finish_answer(const AnswerState& state, AiProviderId provider) {
  // Checked first because a refused piece of text leaves a gap: what was collected is not the
  // whole answer, whatever the finish reason says.
  if (state.too_large) return ai_error(AiFailure::bad_response, "the answer is too large");
  const bool lenient = provider == AiProviderId::ollama || provider == AiProviderId::custom;
  std::string visible = strip_think(state.text, lenient);
  const bool empty = is_blank(visible);
  // An unset `truncated`, from a stream that gave no finish reason, counts as not cut. A cut
  // answer is always a failure, and its partial text is not handed back; the message only tells
  // whether any visible text had begun.
  if (state.truncated.value_or(false)) {
    log_warning("reply cut by its cap (" + std::to_string(state.output_tokens) + " output tokens" +
                (empty ? ", no answer" : "") + ")");
    return ai_error(AiFailure::out_of_room,
                    empty ? "the cap was reached while thinking" : "the cap was reached while answering");
  }
  // The raw text is tested, since the visible text is already known to be blank. An empty answer
  // with no sign of reasoning passes on as a success with empty text.
  if (empty && (state.reasoning_seen || trim_start(state.text).starts_with("<think>")))
    return ai_error(AiFailure::out_of_room, "only reasoning, no answer");
  // Whitespace alone is returned as an empty string, so callers need only test for emptiness.
  AiAnswer answer{empty ? std::string() : std::move(visible), state.input_tokens, state.output_tokens,
                  state.cached_tokens};
  return answer;
}

}  // namespace vorin
