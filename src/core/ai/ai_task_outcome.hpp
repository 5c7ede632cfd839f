#pragma once
// What the front end is told before and after a writing task: the estimate
// of what a task would send and cost, and how a run ended with its result.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "core/ai/ai_error.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_result_records.hpp"
#include "core/ai/ai_send.hpp"
#include "core/ai/ai_task_records.hpp"
#include "core/ai/memory_build.hpp"

namespace vorin {

// Why a task cannot run as asked.
enum class AiEstimateReason : std::uint8_t { too_long, edit_too_long, no_memory };

constexpr auto json_form(JsonFormOf<AiEstimateReason>) {
  return json_enum<AiEstimateReason>("too_long", "edit_too_long", "no_memory");
}

// How a run ended.
enum class AiTaskState : std::uint8_t { done, empty, partial, failed, stopped, cancelled };

constexpr auto json_form(JsonFormOf<AiTaskState>) {
  return json_enum<AiTaskState>("done", "empty", "partial", "failed", "stopped", "cancelled");
}

struct AiTaskEstimate {
  AiModelRef model;
  AiTaskKind kind = AiTaskKind::synopsis;
  std::uint32_t requests = 0;
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  std::uint32_t context = 0;
  bool fits = false;
  std::optional<double> cost_usd;  // none when the model's prices are unknown
  bool cloud = false;
  bool consent_needed = false;
  std::vector<AiSend> missing_sends;  // sent but not yet covered by consent
  std::vector<AiSend> sends;
  std::uint32_t words = 0;
  std::uint32_t entries = 0;
  std::uint32_t lore = 0;
  bool memory_needed = false;
  bool memory_fresh = false;
  std::optional<AiEstimateReason> reason;
  bool operator==(const AiTaskEstimate&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTaskEstimate>) {
  return json_record(
      "AiTaskEstimate", json_field("model", &AiTaskEstimate::model), json_field("kind", &AiTaskEstimate::kind),
      json_field("requests", &AiTaskEstimate::requests), json_field("input_tokens", &AiTaskEstimate::input_tokens),
      json_field("output_tokens", &AiTaskEstimate::output_tokens), json_field("context", &AiTaskEstimate::context),
      json_field("fits", &AiTaskEstimate::fits), json_field("cost_usd", &AiTaskEstimate::cost_usd),
      json_field("cloud", &AiTaskEstimate::cloud), json_field("consent_needed", &AiTaskEstimate::consent_needed),
      json_field("missing_sends", &AiTaskEstimate::missing_sends), json_field("sends", &AiTaskEstimate::sends),
      json_field("words", &AiTaskEstimate::words), json_field("entries", &AiTaskEstimate::entries),
      json_field("lore", &AiTaskEstimate::lore), json_field("memory_needed", &AiTaskEstimate::memory_needed),
      json_field("memory_fresh", &AiTaskEstimate::memory_fresh), json_field("reason", &AiTaskEstimate::reason));
}

struct AiTaskAnswer {
  AiTaskState state = AiTaskState::done;
  std::optional<AiTaskResult> result;
  std::vector<AiMemoryFailed> failed;  // the items whose request failed
  std::optional<AiFailure> failure;    // what stopped or failed the run
  std::optional<std::string> detail;
  std::uint32_t unreadable = 0;  // answers that could not be read
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;
  std::uint32_t cached_tokens = 0;
  bool operator==(const AiTaskAnswer&) const = default;
};

constexpr auto json_form(JsonFormOf<AiTaskAnswer>) {
  return json_record("AiTaskAnswer", json_field("state", &AiTaskAnswer::state),
                     json_field("result", &AiTaskAnswer::result), json_field("failed", &AiTaskAnswer::failed),
                     json_field("failure", &AiTaskAnswer::failure), json_field("detail", &AiTaskAnswer::detail),
                     json_field("unreadable", &AiTaskAnswer::unreadable),
                     json_field("input_tokens", &AiTaskAnswer::input_tokens),
                     json_field("output_tokens", &AiTaskAnswer::output_tokens),
                     json_field("cached_tokens", &AiTaskAnswer::cached_tokens));
}

}  // namespace vorin
