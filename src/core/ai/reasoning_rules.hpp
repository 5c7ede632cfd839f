#pragma once
// What a request carries for reasoning, per provider, model and level (the
// prompt's think byte: 0 none, 1 low, 2 medium, 3 high); the output room to
// reserve for it; and the fallback steps a call walks down when a provider
// refuses the parameter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ai/ai_provider_id.hpp"

namespace vorin {

// What is known about a model's reasoning (kept in its details).
struct ReasoningSupport {
  enum class State : std::uint8_t { unknown, none, any, listed };
  State state = State::unknown;
  bool mandatory = false;            // any, listed: reasoning cannot be switched off
  std::vector<std::string> efforts;  // listed: the effort names as the provider gave them
  bool operator==(const ReasoningSupport&) const = default;
};

// What one request carries for reasoning.
struct ReasoningPlan {
  enum class Kind : std::uint8_t {
    nothing,  // no reasoning parameter
    json,     // Ollama's "think": true, false or a level name
    effort,   // an effort name (Anthropic, OpenAI, OpenRouter, ChatGPT account)
    level,    // a Gemini thinking level: "LOW", "MEDIUM", "HIGH"
    budget,   // a Gemini thinking budget
  };
  Kind kind = Kind::nothing;
  nlohmann::json json;    // json
  std::string text;       // effort, level
  std::uint32_t budget = 0;

  static ReasoningPlan none() { return {}; }
  static ReasoningPlan of_json(nlohmann::json value) { return {Kind::json, std::move(value), {}, 0}; }
  static ReasoningPlan of_effort(std::string name) { return {Kind::effort, nullptr, std::move(name), 0}; }
  static ReasoningPlan of_level(std::string name) { return {Kind::level, nullptr, std::move(name), 0}; }
  static ReasoningPlan of_budget(std::uint32_t tokens) { return {Kind::budget, nullptr, {}, tokens}; }

  friend bool operator==(const ReasoningPlan& a, const ReasoningPlan& b) {
    return a.kind == b.kind && a.json == b.json && a.text == b.text && a.budget == b.budget;
  }
};

// One fallback step of a call: the plan, and whether the reasoning allowance
// is reserved in the output cap (reasoning spends output tokens).
struct ReasoningStep {
  ReasoningPlan plan;
  bool spends_output = false;
  friend bool operator==(const ReasoningStep&, const ReasoningStep&) = default;
};

// What a call learned about the model on earlier attempts.
struct ReasoningRefusals {
  std::vector<ReasoningPlan> refused_plans;  // plans the provider refused
  bool no_allowance = false;                 // the allowance must not be reserved
  friend bool operator==(const ReasoningRefusals&, const ReasoningRefusals&) = default;
};

// The level names of the think byte: "none", "low", "medium", "high".
std::string_view reasoning_level_name(std::uint8_t level);

ReasoningPlan reasoning_rules(AiProviderId provider, std::string_view model, const ReasoningSupport& support,
                              std::uint8_t level);

// One name of `efforts` for the wanted level name, or none.
std::optional<std::string> pick_effort(const std::vector<std::string>& efforts, bool forbid_none,
                                       std::string_view wanted);

// Tokens an estimate adds to its output for reasoning.
std::uint32_t reasoning_allowance(const std::optional<ReasoningPlan>& plan, const ReasoningSupport& support,
                                  std::uint8_t level);
std::uint32_t reasoning_allowance_for(AiProviderId provider, std::string_view model,
                                      const ReasoningSupport& support, std::uint8_t level);

// The fallback steps of a call, in order: the rules' plan reserving the
// allowance (when there is a plan), no plan reserving it, the bare request.
std::vector<ReasoningStep> reasoning_ladder(AiProviderId provider, std::string_view model,
                                            const ReasoningSupport& support, std::uint8_t level);

// The steps still worth trying after what the call learned.
std::vector<ReasoningStep> adjust_ladder(const std::vector<ReasoningStep>& steps, const ReasoningRefusals& learned);

// Reading the support from one entry of a provider's model list.
ReasoningSupport gemini_reasoning_support(const nlohmann::json& entry);
ReasoningSupport anthropic_reasoning_support(const nlohmann::json& entry);
ReasoningSupport openrouter_reasoning_support(const nlohmann::json& entry);

}  // namespace vorin
