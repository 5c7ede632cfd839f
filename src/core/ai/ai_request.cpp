/*
 * Builds the HTTP request for one model call without sending it. build_ai_request works out the
 * output cap once, then passes it with the same request object to the builder for the target's
 * provider, which fills in the URL, headers and JSON body. Providers that share a dialect share
 * code: OpenAI and ChatGPT use one builder, and custom endpoints can reuse the Anthropic message
 * body. The reasoning plan is written only when its kind is one the chosen builder handles;
 * otherwise the field is left out and the request is still built.
 */
#include "core/ai/ai_request.hpp"

#include <algorithm>
#include <limits>

#include "core/ai/ai_message_parts.hpp"
#include "core/ai/token_estimate.hpp"
#include "core/text/percent_encode.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

// Adds in 64 bits and clamps, so 4294967290 + 10 gives 4294967295 instead of wrapping round to 4.
std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
  const std::uint64_t sum = std::uint64_t{a} + b;
  return sum > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                         : static_cast<std::uint32_t>(sum);
}

// Extra output tokens for reasoning. Levels other than 2 and 3, including 0, get the smallest
// allowance; whether it is added at all is decided by `spends_output` in ai_output_cap.
std::uint32_t think_allowance(std::uint8_t think) {
  switch (think) {
    case 2:
      return 24000;
    case 3:
      return 32000;
    default:
      return 16000;
  }
}

std::string bearer(std::string_view credential) { return "Bearer " + std::string(credential); }

// Null for plans of another kind, which tells callers to leave the effort field out. The pointer
// refers into `step`.
const std::string* effort_of(const ReasoningStep& step) {
  return step.plan.kind == ReasoningPlan::Kind::effort ? &step.plan.text : nullptr;
}

// The system message followed by the user messages.
json chat_messages_with_system(const AiPrompt& prompt) {
  json messages = json::array({json{{"role", "system"}, {"content", prompt.system}}});
  for (auto& message : chat_messages_json(prompt)) messages.push_back(std::move(message));
  return messages;
}

// Serves both OpenAI and ChatGPT targets. The system text travels as "instructions", apart from
// the conversation in "input".
void responses_request(AiHttpRequest& request, const AiCallTarget& target, const AiPrompt& prompt,
                       std::string_view credential, const ReasoningStep& step, std::uint32_t cap) {
  request.url = target.origins.openai + "/v1/responses";
  request.headers.emplace_back("authorization", bearer(credential));
  json body = {{"model", prompt.model},
               {"instructions", prompt.system},
               {"input", chat_messages_json(prompt)},
               {"store", false},
               {"stream", true}};
  // Only the OpenAI provider is sent the cap; a ChatGPT request goes out without a limit in its
  // body.
  if (target.provider == AiProviderId::openai) body["max_output_tokens"] = cap;
  if (const std::string* effort = effort_of(step)) body["reasoning"] = {{"effort", *effort}};
  request.body = std::move(body);
}

// The credential goes in "x-api-key" as it is, without a Bearer prefix. The cap is passed to the
// shared body function, which custom endpoints in the Messages format also use.
void anthropic_request(AiHttpRequest& request, const AiCallTarget& target, const AiPrompt& prompt,
                       std::string_view credential, const ReasoningStep& step, std::uint32_t cap) {
  request.url = target.origins.anthropic + "/v1/messages";
  request.headers.emplace_back("x-api-key", credential);
  request.headers.emplace_back("anthropic-version", anthropic_version);
  json body = anthropic_messages_json(prompt, cap);
  if (const std::string* effort = effort_of(step)) body["output_config"] = {{"effort", *effort}};
  request.body = std::move(body);
}

void gemini_request(AiHttpRequest& request, const AiCallTarget& target, const AiPrompt& prompt,
                    std::string_view credential, const ReasoningStep& step, std::uint32_t cap) {
  // The model name becomes part of the URL path, so it is percent-encoded; a slash in it would
  // otherwise split the segment. Streaming is chosen by the method name and "alt=sse", which is
  // why the body has no "stream" member.
  request.url = target.origins.gemini + "/v1beta/models/" + percent_encode_component(prompt.model) +
                ":streamGenerateContent?alt=sse";
  request.headers.emplace_back("x-goog-api-key", credential);
  json parts = json::array();
  // Context and task stay separate parts of one user message, with the context first.
  if (prompt.context) parts.push_back({{"text", *prompt.context}});
  parts.push_back({{"text", prompt.task}});
  json generation = {{"maxOutputTokens", cap}};
  // A plan holds either a named level or a token budget, and only the matching member is written.
  // With other kinds thinkingConfig is absent and the model's default applies.
  if (step.plan.kind == ReasoningPlan::Kind::level) {
    generation["thinkingConfig"] = {{"thinkingLevel", step.plan.text}};
  } else if (step.plan.kind == ReasoningPlan::Kind::budget) {
    generation["thinkingConfig"] = {{"thinkingBudget", step.plan.budget}};
  }
  request.body = json{{"systemInstruction", {{"parts", json::array({json{{"text", prompt.system}}})}}},
                      {"contents", json::array({json{{"role", "user"}, {"parts", std::move(parts)}}})},
                      {"generationConfig", std::move(generation)}};
}

void openrouter_request(AiHttpRequest& request, const AiCallTarget& target, const AiPrompt& prompt,
                        std::string_view credential, const ReasoningStep& step, std::uint32_t cap) {
  request.url = target.origins.openrouter + "/api/v1/chat/completions";
  request.headers.emplace_back("authorization", bearer(credential));
  request.headers.emplace_back("x-title", "Vorin");
  json body = {{"model", prompt.model},
               {"messages", chat_messages_with_system(prompt)},
               {"max_tokens", cap},
               {"stream", true},
               {"usage", {{"include", true}}}};
  // Works on a copy so that the target's preferences stay unchanged for later calls. A missing
  // value, or one that is not an object, starts as an empty object.
  json routing = target.openrouter_provider && target.openrouter_provider->is_object() ? *target.openrouter_provider
                                                                                        : json::object();
  if (const std::string* effort = effort_of(step)) {
    // "exclude" lets the model reason but keeps the reasoning text out of the reply.
    body["reasoning"] = {{"effort", *effort}, {"exclude", true}};
    const auto state = target.reasoning_support.state;
    if (state == ReasoningSupport::State::any || state == ReasoningSupport::State::listed) {
      // Restricts routing to hosts that support the parameters sent, so the effort is not silently
      // ignored. It is set only when the support state is `any` or `listed`, and it replaces a
      // value already in the preferences.
      routing["require_parameters"] = true;
    }
  }
  if (!routing.empty()) body["provider"] = std::move(routing);
  request.body = std::move(body);
}

// Takes no credential, so no authorization header is added for Ollama.
void ollama_request(AiHttpRequest& request, const AiCallTarget& target, const AiPrompt& prompt,
                    const ReasoningStep& step, std::uint32_t cap) {
  request.url = target.ollama_endpoint + "/api/chat";
  json body = {{"model", prompt.model},
               {"messages", chat_messages_with_system(prompt)},
               {"stream", true},
               {"options", {{"num_ctx", std::min(target.ollama_context, ollama_context_cap)}, {"num_predict", cap}}}};
  if (step.plan.kind == ReasoningPlan::Kind::json) body["think"] = step.plan.json;
  request.body = std::move(body);
}

// Takes no reasoning step, so a custom request carries no reasoning field in either format,
// although the step may already have raised `cap`.
void custom_request(AiHttpRequest& request, const AiCallTarget& target, const AiPrompt& prompt,
                    std::string_view credential, std::uint32_t cap) {
  // The target of a custom call always carries its endpoint; without one the
  // request goes nowhere and fails as a connection failure.
  const AiCustomEndpoint endpoint = target.endpoint.value_or(AiCustomEndpoint{});
  request.url = custom_chat_url(endpoint.base, endpoint.format);
  if (endpoint.format == AiEndpointFormat::anthropic_messages) {
    request.headers.emplace_back("anthropic-version", anthropic_version);
    custom_auth_headers(request, endpoint.format, credential);
    request.body = anthropic_messages_json(prompt, cap);
    return;
  }
  custom_auth_headers(request, endpoint.format, credential);
  // Context and task are joined by a blank line into one user message; without a context the task
  // stands alone.
  const std::string user = prompt.context ? *prompt.context + "\n\n" + prompt.task : prompt.task;
  request.body = json{{"model", prompt.model},
                      {"messages", json::array({json{{"role", "system"}, {"content", prompt.system}},
                                                json{{"role", "user"}, {"content", user}}})},
                      {"max_tokens", cap},
                      {"stream", true}};
}

}  // namespace

std::uint32_t estimate_prompt_tokens(const AiPrompt& prompt) {
  std::uint32_t sum = estimate_tokens(prompt.system);
  if (prompt.context) sum += estimate_tokens(*prompt.context);
  sum += estimate_tokens(prompt.task);
  return sum;
}

// Example: 4000 tokens asked, think level 2 and a step that spends output give 28000 wanted. A
// prompt of 10000 tokens holds 10000 + 500 + 256 = 10756. A context of 200000 leaves ample room,
// so the cap is 28000; a context of 32768 leaves 22012, which becomes the cap.
std::uint32_t ai_output_cap(const AiCallTarget& target, const AiPrompt& prompt, const ReasoningStep& step) {
  const std::uint32_t context = target.provider == AiProviderId::ollama
                                    ? std::min(target.ollama_context, ollama_context_cap)
                                    : target.context_window;
  const std::uint32_t asked = prompt.max_tokens;
  std::uint32_t wanted = step.spends_output ? saturating_add(asked, think_allowance(prompt.think)) : asked;
  if (target.max_output) wanted = std::min(wanted, *target.max_output);
  const std::uint32_t prompt_tokens = estimate_prompt_tokens(prompt);
  // The prompt size is only an estimate, so 5 percent and 256 tokens more are set aside for it.
  const std::uint32_t held = saturating_add(saturating_add(prompt_tokens, prompt_tokens / 20), 256);
  // The comparison comes first because the subtraction is unsigned and would wrap when the prompt
  // fills the context.
  const std::uint32_t room = held >= context ? 0 : context - held;
  // Taking the maximum last makes the task's size win over both the room and the model's output
  // limit: with no room left, a task asking for 4000 still gets 4000.
  return std::max(asked, std::min(room, wanted));
}

void custom_auth_headers(AiHttpRequest& request, AiEndpointFormat format, std::string_view key) {
  // An endpoint without a key gets no header at all, not a Bearer header with nothing after it.
  if (key.empty()) return;
  request.headers.emplace_back("authorization", bearer(key));
  if (format == AiEndpointFormat::anthropic_messages) request.headers.emplace_back("x-api-key", key);
}

AiHttpRequest build_ai_request(const AiCallTarget& target, const AiPrompt& prompt, std::string_view credential,
                               const ReasoningStep& step) {
  AiHttpRequest request;
  request.post = true;
  const std::uint32_t cap = ai_output_cap(target, prompt, step);
  // The cases set no common fields beyond `post`, so a new provider needs its own case here to get
  // a URL and a body.
  switch (target.provider) {
    case AiProviderId::openai:
    case AiProviderId::chatgpt:
      responses_request(request, target, prompt, credential, step, cap);
      break;
    case AiProviderId::anthropic:
      anthropic_request(request, target, prompt, credential, step, cap);
      break;
    case AiProviderId::gemini:
      gemini_request(request, target, prompt, credential, step, cap);
      break;
    case AiProviderId::openrouter:
      openrouter_request(request, target, prompt, credential, step, cap);
      break;
    case AiProviderId::ollama:
      ollama_request(request, target, prompt, step, cap);
      break;
    case AiProviderId::custom:
      custom_request(request, target, prompt, credential, cap);
      break;
  }
  return request;
}

}  // namespace vorin
