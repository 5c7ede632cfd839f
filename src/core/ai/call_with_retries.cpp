/*
 * Sends one prompt to a model provider, stepping down a ladder of reasoning steps until a request
 * is accepted or a failure is final. The outer loop builds a request for the first remaining step;
 * the inner loop sends it, and sends it again after a permitted wait. A refusal goes through
 * classification and `decide`, which either names something to drop, so the ladder is adjusted, or
 * leaves the timed retry. A success status leads to `read_answer`, which takes a stream or one
 * JSON body. Drops are copied from the shared memory at the start and stored back after a complete
 * answer, so its lock is not held during an exchange.
 */
#include "core/ai/call_with_retries.hpp"

#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/json_form.hpp"
#include "base/utf8.hpp"
#include "core/ai/ai_error_classes.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "core/ai/answer_parsers.hpp"
#include "core/ai/answer_stream.hpp"
#include "platform/unicode/case_mapping.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

// Bounds the read of a refusal's body. If that read fails, the refusal is classified from an empty
// body and its status.
constexpr std::size_t kErrorBodyCap = 65536;

// `extra_room` ends up as `no_allowance` in the refusals, while `reasoning_field` adds the step's
// plan to `refused_plans`.
enum class Drop { extra_room, reasoning_field };
// What a refusal leads to: a smaller request, or the rung's timed retry.
using Decision = std::optional<Drop>;

// The order matches the last three arguments of `ai_http_start`.
struct Durations {
  std::chrono::milliseconds total, idle, head;
};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool has_field(const ReasoningStep& step) { return step.plan.kind != ReasoningPlan::Kind::nothing; }
// A bare step has nothing left to give up, so `decide` answers its 400 or 422 with no drop.
bool is_bare(const ReasoningStep& step) { return !has_field(step) && !step.spends_output; }

std::string provider_name(AiProviderId provider) { return std::string(json_enum_text(provider)); }

// A missing key and a value that is no object both give the shared null, so lookups can be chained
// without checks. Otherwise the reference points into `value`, which must outlive it.
const json& member(const json& value, const char* key) {
  static const json null;
  if (!value.is_object()) return null;
  const auto found = value.find(key);
  return found == value.end() ? null : *found;
}

// Parses without exceptions; a malformed body becomes null, on which every `member` lookup gives
// null again.
json parse_or_null(std::string_view body) {
  auto value = json::parse(body.begin(), body.end(), nullptr, false);
  return value.is_discarded() ? json() : value;
}

// An OpenAI or ChatGPT-account refusal names what it refused.
Decision examine_openai_refusal(AiProviderId provider, const ReasoningStep& step, std::string_view body) {
  const json value = parse_or_null(body);
  const json& param = member(member(value, "error"), "param");
  if (param.is_string()) {
    const std::string& name = param.get_ref<const std::string&>();
    // A drop is answered only if this step really sent the thing refused. With "max_output_tokens"
    // named and no output spent on reasoning, a smaller request would be no different, so none is
    // asked for.
    if (name.starts_with("max_output")) return step.spends_output ? Decision(Drop::extra_room) : std::nullopt;
    if (name.starts_with("reasoning") && has_field(step)) return Drop::reasoning_field;
    // Another parameter was named, so dropping reasoning would not help; the caller goes on to the
    // timed retry check.
    return std::nullopt;
  }
  // Some ChatGPT refusals carry a plain "detail" text instead of an "error". For example,
  // {"detail": "Reasoning is not supported"} is lowercased, matches "reasoning" and drops the
  // field.
  if (provider == AiProviderId::chatgpt && has_field(step) && !(value.is_object() && value.contains("error"))) {
    const json& detail = member(value, "detail");
    if (detail.is_string() && contains(to_lower_full(lossy_utf8(detail.get_ref<const std::string&>())), "reasoning"))
      return Drop::reasoning_field;
  }
  return std::nullopt;
}

Decision decide(AiProviderId provider, std::uint16_t status, const AiError& failure, const ReasoningStep& step,
                std::string_view body) {
  // Comes first and looks at no status: the allowance counts toward the context length, so giving
  // it up may make the same prompt fit.
  if (step.spends_output && failure.failure == AiFailure::context_too_long) return Drop::extra_room;
  if (provider == AiProviderId::openrouter && failure.failure == AiFailure::no_route && has_field(step) &&
      contains(to_lower_full(lossy_utf8(body)), "requested parameters"))
    return Drop::reasoning_field;
  if ((status == 400 || status == 422) && failure.failure == AiFailure::unsupported && !is_bare(step)) {
    if (provider == AiProviderId::openai || provider == AiProviderId::chatgpt)
      return examine_openai_refusal(provider, step, body);
    // Without a named parameter the reasoning field goes first. A step that has no field must
    // spend output here, since bare steps were excluded above, so the allowance is what remains.
    return has_field(step) ? Drop::reasoning_field : Drop::extra_room;
  }
  return std::nullopt;
}

// Waits out a retry-after, every poll interval looking at the cancel flag.
bool wait_unless_cancelled(std::chrono::seconds wait, std::chrono::milliseconds poll, const std::atomic<bool>& cancel) {
  // The steady clock keeps the wait unaffected by changes to the system time.
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (cancel.load()) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return true;
    // The last sleep is cut to what remains: with a poll of 200 ms and 50 ms left, it sleeps 50
    // ms. Cancelling is therefore noticed after about one poll interval at the latest.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(poll, end - now));
  }
}

// A custom endpoint that answered with one JSON body instead of a stream.
AiResult<AiAnswer> read_whole_answer(AiHttpPending& pending, const std::atomic<bool>& cancel,
                                     const AiCallTarget& target) {
  const std::string body = TRY(ai_http_read_body(pending, cancel, ai_answer_cap));
  const auto value = json::parse(body.begin(), body.end(), nullptr, false);
  // Checked here rather than through `parse_or_null`, which would turn malformed text into null
  // and hide the failure behind an empty answer.
  if (value.is_discarded()) return ai_error(AiFailure::bad_response, "not JSON");
  // A success status does not rule out an error in the body, so this comes before any answer text
  // is read.
  if (!member(value, "error").is_null()) return error_event_failure(value);
  AnswerState state;
  const bool messages = target.endpoint && target.endpoint->format == AiEndpointFormat::anthropic_messages;
  if (messages) {
    const json& content = member(value, "content");
    if (content.is_array()) {
      for (const json& block : content) {
        const json& type = member(block, "type");
        if (type == "text" && member(block, "text").is_string())
          append_answer_text(state, member(block, "text").get_ref<const std::string&>());
        else if (type == "thinking" || type == "redacted_thinking")
          state.reasoning_seen = true;
      }
    }
    const std::uint32_t cache_read = json_u32_at(value, {"usage", "cache_read_input_tokens"});
    // In this format the input count leaves out cached tokens, so the three are added. With 10
    // input, 100 read from the cache and 20 written to it, the input is 130, of which 100 are
    // cached.
    state.input_tokens = cache_read + json_u32_at(value, {"usage", "input_tokens"}) +
                         json_u32_at(value, {"usage", "cache_creation_input_tokens"});
    state.cached_tokens = cache_read;
    state.output_tokens = json_u32_at(value, {"usage", "output_tokens"});
    const json& stop = member(value, "stop_reason");
    if (stop == "max_tokens" || stop == "model_context_window_exceeded") state.truncated = true;
  } else {
    const json& choices = member(value, "choices");
    // An empty or missing list gives null, and the lookups below then find nothing. The
    // conditional yields a temporary whose life this reference extends, so `message` and `finish`
    // stay valid.
    const json& choice = choices.is_array() && !choices.empty() ? choices.front() : json();
    const json& message = member(choice, "message");
    append_answer_text(state, content_text(member(message, "content")));
    const json& reasoning = member(message, "reasoning_content");
    if (reasoning.is_string() && !reasoning.get_ref<const std::string&>().empty()) state.reasoning_seen = true;
    // Here the prompt count is taken as the total; the cached count is kept beside it, not added.
    state.input_tokens = json_u32_at(value, {"usage", "prompt_tokens"});
    state.output_tokens = json_u32_at(value, {"usage", "completion_tokens"});
    state.cached_tokens = json_u32_at(value, {"usage", "prompt_tokens_details", "cached_tokens"});
    const json& finish = member(choice, "finish_reason");
    if (finish == "length") state.truncated = true;
    if (finish == "content_filter" || finish == "error" || finish == "abort")
      return ai_error(AiFailure::bad_response, "stopped by the server (" + finish.get<std::string>() + ")");
  }
  // A single body has no closing event, so the end is marked by hand once all of it has been read.
  state.done = true;
  return finish_answer(state, target.provider);
}

AiResult<AiAnswer> read_answer(AiHttpPending& pending, const std::atomic<bool>& cancel, const AiCallTarget& target) {
  const AiProviderId provider = target.provider;
  if (provider == AiProviderId::custom) {
    // Only a custom endpoint is checked for a plain JSON answer. A missing content type, or
    // another one, is read as a stream.
    const auto type = ai_http_header(pending, "content-type");
    if (type && contains(*type, "application/json")) return read_whole_answer(pending, cancel, target);
  }
  AnswerState state;
  // The context holds a pointer to `state`, which must stay in place until the stream has been
  // read.
  AiStreamContext stream{provider, &state, {}, std::nullopt};
  if (target.endpoint) stream.format = target.endpoint->format;
  TRY(stream_answer(pending, cancel, stream));
  // For these two providers a known finish counts as the end even without a closing event.
  // `truncated` holding false is enough, since what matters is that it has a value.
  const bool finish_known = (provider == AiProviderId::openrouter || provider == AiProviderId::custom) &&
                            state.truncated.has_value();
  if (!state.done && !finish_known) return ai_error(AiFailure::bad_response, "the stream ended early");
  return finish_answer(state, provider);
}

}  // namespace

void forget_ladder_memory(AiLadderMemory& memory, AiProviderId provider) {
  std::lock_guard lock(memory.mutex);
  // The key's first half is the provider, so its entries go for every base address and model.
  std::erase_if(memory.drops, [provider](const auto& entry) { return entry.first.first == provider; });
}

std::string call_base_address(const AiCallTarget& target) {
  if (target.provider == AiProviderId::custom && target.endpoint) return target.endpoint->base;
  return target.ollama_endpoint;
}

AiResult<AiAnswer> call_with_retries(const AiCallContext& context, const AiPrompt& prompt,
                                     const std::atomic<bool>& cancel) {
  const AiCallTarget& target = context.target;
  const AiProviderId provider = target.provider;
  const AiHttp& transport = *context.transport;
  if (provider == AiProviderId::custom && !target.endpoint) {
    // Asks for the credential first so that its own, more exact failure is returned; the general
    // one follows only if it succeeds.
    TRY(context.credential());
    return ai_error(AiFailure::no_credentials);
  }
  // Fetched once and reused for every step and retry of this call.
  const std::string credential = TRY(context.credential());

  const std::vector<ReasoningStep> steps =
      reasoning_ladder(provider, prompt.model, target.reasoning_support, prompt.think);
  const auto memory_key = std::make_pair(provider, call_base_address(target) + "|" + prompt.model);
  // Worked on as a private copy, so other calls can use the memory while this one waits on the
  // network.
  ReasoningRefusals drops;
  if (context.ladder_memory != nullptr) {
    std::lock_guard lock(context.ladder_memory->mutex);
    const auto found = context.ladder_memory->drops.find(memory_key);
    if (found != context.ladder_memory->drops.end()) drops = found->second;
  }
  const ReasoningRefusals starting = drops;

  const AiHttpLimits& limits = transport.limits;
  const bool local = provider == AiProviderId::ollama ||
                     (provider == AiProviderId::custom && target.endpoint && target.endpoint->is_local);
  // Local servers get the idle limit for the response head too, in place of the separate
  // `answer_start` limit used for cloud providers.
  const Durations durations = local ? Durations{limits.local_total, limits.local_idle, limits.local_idle}
                                    : Durations{limits.cloud_total, limits.cloud_idle, limits.answer_start};

  std::vector<ReasoningStep> remaining = adjust_ladder(steps, drops);
  for (;;) {
    if (remaining.empty()) return ai_error(AiFailure::bad_response, "a ladder always ends with a bare step");
    const ReasoningStep step = remaining.front();
    const AiHttpRequest request = build_ai_request(target, prompt, credential, step);
    // Belongs to the step: each smaller request gets a timed retry of its own.
    bool retry_used = false;
    for (;;) {
      AiHttpPending pending = ai_http_start(transport, request, durations.total, durations.idle, durations.head);
      // Transport failures and cancelling leave here directly; only an answered status can lead to
      // a retry or a smaller request.
      const std::uint16_t status = TRY(ai_http_wait_head(pending, cancel));
      if (status >= 200 && status <= 299) {
        AiAnswer answer = TRY(read_answer(pending, cancel, target));
        // Reached only after the answer was read to its end, so a broken stream teaches nothing.
        // An unchanged set is not written back.
        if (context.ladder_memory != nullptr && drops != starting) {
          std::lock_guard lock(context.ladder_memory->mutex);
          context.ladder_memory->drops[memory_key] = drops;
        }
        return answer;
      }
      auto read = ai_http_read_body(pending, cancel, kErrorBodyCap);
      const std::string body = read.ok() ? std::move(read).value() : std::string();
      const AiError failure = classify_ai_error(provider, status, body);
      log_warning(provider_name(provider) + " answered " + failure.detail.value_or(""));

      const Decision decision = decide(provider, status, failure, step, body);
      if (!decision) {
        const auto seconds = retry_after_seconds(status, ai_http_header(pending, "retry-after"), body);
        // Compared as a plain number before it becomes a duration, so a huge value never reaches
        // the conversion. With a cap of 20 seconds, 20 is waited out and 21 returns the failure.
        if (retry_used || !seconds || *seconds > static_cast<std::uint64_t>(
                                                     std::chrono::duration_cast<std::chrono::seconds>(limits.retry_cap).count()))
          return failure;
        if (!wait_unless_cancelled(std::chrono::seconds(*seconds), limits.poll, cancel))
          return ai_error(AiFailure::cancelled);
        retry_used = true;
        continue;
      }

      const ReasoningRefusals before = drops;
      // A step without a field has no plan to refuse, so the allowance is given up instead.
      const bool drop_room = *decision == Drop::extra_room || !has_field(step);
      if (drop_room) drops.no_allowance = true;
      else drops.refused_plans.push_back(step.plan);
      // Adjusted from the full ladder with all drops so far, not from what remained before.
      remaining = adjust_ladder(steps, drops);
      // Ends the call when the drop changed nothing or the next step equals the one just refused.
      // Without this the same request could be sent forever.
      if (drops == before || remaining.empty() || remaining.front() == step) return failure;
      const bool newly_room = drop_room && !before.no_allowance;
      log_warning(provider_name(provider) + ": without its " + (newly_room ? "extra room" : "reasoning field") +
                  " after " + failure.detail.value_or("a refusal"));
      // Leaves the inner loop, so the outer one builds a new request from the smaller step.
      break;
    }
  }
}

}  // namespace vorin
