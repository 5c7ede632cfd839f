/*
 * Pins how a provider, a model name, the known reasoning support and a level from 0 to 3 become
 * the reasoning part of a request. Support is read from a provider's JSON entry, the rules turn it
 * into a plan, and the plan heads a ladder of fallback steps that shrinks as refusals are learned.
 * The allowance is the number of tokens set aside for that thinking. A last table covers removing
 * reasoning that arrives inside the answer text. The tests share constants but no changing state,
 * so they can run in any order.
 */
#include "core/ai/reasoning_rules.hpp"

#include <gtest/gtest.h>

#include "core/ai/strip_think.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;
using State = ReasoningSupport::State;
using P = AiProviderId;

// The default value, which the readers give when an entry says nothing usable. It is not the same
// as none_known: at level 3 OpenAI still gets "high" with unknown support, while known absence
// gives no plan.
const ReasoningSupport unknown{};
const ReasoningSupport none_known{State::none, false, {}};
const ReasoningSupport any{State::any, false, {}};
// Mandatory means thinking cannot be switched off, so level 0 asks OpenAI for "low" where plain
// any gives "none".
const ReasoningSupport any_mandatory{State::any, true, {}};
// The flag is the second member of the struct but the last parameter here, so that most rows can
// omit it.
ReasoningSupport listed(std::vector<std::string> efforts, bool mandatory = false) {
  return {State::listed, mandatory, std::move(efforts)};
}

// Flattens a plan to one string, so a row can state it briefly and a failure prints it readably.
// JSON is dumped with its quotes, which keeps the word "low" for gpt-oss apart from a bare true or
// false for qwen3.
std::string describe(const ReasoningPlan& plan) {
  switch (plan.kind) {
    case ReasoningPlan::Kind::nothing:
      return "nothing";
    case ReasoningPlan::Kind::json:
      return "json " + plan.json.dump();
    case ReasoningPlan::Kind::effort:
      return "effort " + plan.text;
    case ReasoningPlan::Kind::level:
      return "level " + plan.text;
    case ReasoningPlan::Kind::budget:
      return "budget " + std::to_string(plan.budget);
  }
  // Reached just for a value outside the enumerators; it gives the function a result on that path
  // too.
  return "?";
}

// For Gemini the name decides the form: version 3 and up takes a level word, 2.5 a token budget,
// and older or unnumbered names nothing. The version is read as a whole number, so 10 is not taken
// for 1, and letter case is ignored, but a "models/" prefix is not recognized. Level 0 becomes
// budget 0 for 2.5-flash, 128 for 2.5-pro, and no plan for flash-lite.
TEST(ReasoningRules, PlanPerProviderSupportAndLevel) {
  struct Case {
    P provider;
    const char* model;
    ReasoningSupport support;
    std::uint8_t level;
    const char* plan;
  };
  // Levels 1, 2 and 3 want low, medium and high. With minimal, medium and high listed, level 1
  // finds no low and moves up to medium; with minimal and none, level 2 finds nothing stronger and
  // drops to minimal. Level 0 differs by provider: OpenAI wants none once support is known, while
  // Anthropic wants low and sends nothing if low is not listed, instead of moving up.
  const std::vector<Case> cases = {
      {P::anthropic, "claude-x", unknown, 0, "effort low"},
      {P::anthropic, "claude-x", unknown, 2, "effort medium"},
      {P::anthropic, "claude-x", any, 3, "effort high"},
      {P::anthropic, "claude-x", none_known, 3, "nothing"},
      {P::anthropic, "claude-x", listed({"low", "high"}), 0, "effort low"},
      {P::anthropic, "claude-x", listed({"medium", "high"}), 0, "nothing"},
      {P::anthropic, "claude-x", listed({"none", "medium", "high"}), 1, "effort medium"},
      {P::anthropic, "claude-x", listed({"none"}), 1, "nothing"},
      {P::openai, "gpt-x", unknown, 0, "effort low"},
      {P::openai, "gpt-x", unknown, 3, "effort high"},
      {P::openai, "gpt-x", any, 0, "effort none"},
      {P::openai, "gpt-x", any_mandatory, 0, "effort low"},
      {P::openrouter, "a/b", any_mandatory, 2, "effort medium"},
      {P::chatgpt, "gpt-x", none_known, 2, "nothing"},
      {P::openai, "gpt-x", listed({"minimal", "medium", "high"}), 1, "effort medium"},
      {P::openai, "gpt-x", listed({"minimal", "medium", "high"}), 3, "effort high"},
      {P::openai, "gpt-x", listed({"minimal", "none"}), 2, "effort minimal"},
      {P::openai, "gpt-x", listed({"none", "low"}), 0, "effort none"},
      {P::openai, "gpt-x", listed({"none", "low"}, true), 0, "effort low"},
      {P::openai, "gpt-x", listed({"fast", "slow"}), 2, "nothing"},
      {P::gemini, "gemini-3-pro", unknown, 0, "level LOW"},
      {P::gemini, "gemini-3-pro", any, 2, "level MEDIUM"},
      {P::gemini, "gemini-3-flash-lite", unknown, 0, "nothing"},
      {P::gemini, "gemini-3-flash-lite", unknown, 3, "level HIGH"},
      {P::gemini, "gemini-10-pro", unknown, 1, "level LOW"},
      {P::gemini, "gemini-2.5-pro", unknown, 0, "budget 128"},
      {P::gemini, "gemini-2.5-flash", unknown, 0, "budget 0"},
      {P::gemini, "gemini-2.5-flash-lite", unknown, 0, "nothing"},
      {P::gemini, "gemini-2.5-flash", unknown, 1, "budget 1024"},
      {P::gemini, "gemini-2.5-flash", unknown, 2, "budget 8192"},
      {P::gemini, "Gemini-2.5-Flash", unknown, 3, "budget 24576"},
      {P::gemini, "gemini-1.5-pro", unknown, 3, "nothing"},
      {P::gemini, "gemini-pro", unknown, 3, "nothing"},
      {P::gemini, "models/gemini-3-pro", unknown, 3, "nothing"},
      {P::gemini, "gemini-3-pro", none_known, 3, "nothing"},
      {P::ollama, "gpt-oss:20b", unknown, 0, "json \"low\""},
      {P::ollama, "gpt-oss:20b", any, 3, "json \"high\""},
      {P::ollama, "qwen3", any, 0, "json false"},
      {P::ollama, "qwen3", listed({}), 2, "json true"},
      {P::ollama, "qwen3", unknown, 2, "nothing"},
      {P::ollama, "gpt-oss:20b", none_known, 2, "nothing"},
      {P::custom, "any", any, 3, "nothing"},
      {P::custom, "any", unknown, 3, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(json_enum_text(c.provider)) + " " + c.model + " level " + std::to_string(c.level));
    EXPECT_EQ(describe(reasoning_rules(c.provider, c.model, c.support, c.level)), c.plan);
  }
}

// The choice goes by strength, not by place in the list: the wanted effort, else the nearest
// stronger one, else a weaker one.
TEST(ReasoningRules, PickEffort) {
  struct Case {
    std::vector<std::string> efforts;
    // With this set, "none" is passed over even when it is wanted and listed, so {none, low} gives
    // low.
    bool forbid_none;
    const char* wanted;
    std::optional<std::string> picked;
  };
  // For low, {high, medium, medium} gives medium, so neither list order nor duplicates matter.
  // "none" does not stand in for a real effort, which leaves {none} without a pick. Words match by
  // exact case, and a wanted word outside the scale still yields a listed effort.
  const std::vector<Case> cases = {
      {{"minimal", "medium", "high"}, false, "low", "medium"},
      {{"high", "medium", "medium"}, false, "low", "medium"},
      {{"minimal", "none"}, false, "medium", "minimal"},
      {{"none"}, false, "medium", std::nullopt},
      {{"none", "low"}, false, "none", "none"},
      {{"none", "low"}, true, "none", "low"},
      {{"Low", "HIGH"}, false, "low", std::nullopt},
      {{"xhigh", "max"}, false, "high", "xhigh"},
      {{"low"}, false, "unheard", "low"},
      {{}, false, "low", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    EXPECT_EQ(pick_effort(c.efforts, c.forbid_none, c.wanted), c.picked);
  }
}

// Levels 0 to 3 are worth 800, 2000, 6000 and 12000 tokens. A plan that turns thinking off brings
// this to 0 whatever the level, and so does known absence of support.
TEST(ReasoningRules, Allowance) {
  struct Case {
    const char* what;
    std::optional<ReasoningPlan> plan;
    ReasoningSupport support;
    std::uint8_t level;
    std::uint32_t tokens;
  };
  // Unknown support normally gives 0, as for effort high, but a Gemini level counts anyway: MEDIUM
  // at level 2 gives 6000 with or without known support. A missing plan and an explicit "nothing"
  // both fall back on the support and the level.
  const std::vector<Case> cases = {
      {"effort none", ReasoningPlan::of_effort("none"), any, 3, 0},
      {"budget 0", ReasoningPlan::of_budget(0), unknown, 3, 0},
      {"think false", ReasoningPlan::of_json(false), any, 3, 0},
      {"Gemini level, unknown support", ReasoningPlan::of_level("MEDIUM"), unknown, 2, 6000},
      {"Gemini level, known support", ReasoningPlan::of_level("MEDIUM"), any, 2, 6000},
      {"effort high, known", ReasoningPlan::of_effort("high"), listed({"high"}), 3, 12000},
      {"effort high, unknown", ReasoningPlan::of_effort("high"), unknown, 3, 0},
      {"no plan, unknown", std::nullopt, unknown, 3, 0},
      {"no plan, known", std::nullopt, any, 1, 2000},
      {"nothing, known", ReasoningPlan::none(), any, 0, 800},
      {"support none", ReasoningPlan::of_effort("high"), none_known, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reasoning_allowance(c.plan, c.support, c.level), c.tokens);
  }
  // This form works out the plan from provider and model first. Support is unknown here, yet level
  // 2's full 6000 is given.
  EXPECT_EQ(reasoning_allowance_for(P::gemini, "gemini-2.5-pro", unknown, 2), 6000u);
  EXPECT_EQ(reasoning_allowance_for(P::openai, "gpt-x", any, 0), 0u);  // effort none
}

// Steps run from the fullest request to the barest: the plan with an allowance, then no plan with
// it, then neither. The boolean in a step is the allowance.
TEST(ReasoningRules, LadderAndItsAdjustment) {
  const auto ladder = reasoning_ladder(P::openai, "gpt-x", unknown, 3);
  // Stops here on a wrong size, since the lines below index three steps.
  ASSERT_EQ(ladder.size(), 3u);
  EXPECT_EQ(ladder[0], (ReasoningStep{ReasoningPlan::of_effort("high"), true}));
  EXPECT_EQ(ladder[1], (ReasoningStep{ReasoningPlan::none(), true}));
  EXPECT_EQ(ladder[2], (ReasoningStep{ReasoningPlan::none(), false}));

  // A custom provider has no plan to begin with, so the first two steps would be the same and just
  // one of them is kept.
  const auto plainless = reasoning_ladder(P::custom, "m", any, 3);
  EXPECT_EQ(plainless, (std::vector<ReasoningStep>{{ReasoningPlan::none(), true}, {ReasoningPlan::none(), false}}));

  struct Case {
    const char* what;
    ReasoningRefusals learned;
    std::vector<ReasoningStep> steps;
  };
  // Refusing the allowance turns high/true, none/true, none/false into high/false, none/false,
  // none/false, and the repeated step is merged, leaving two. A refused plan is matched by its
  // value: refusing low leaves a ladder that starts with high untouched.
  const std::vector<Case> cases = {
      {"nothing learned", {}, ladder},
      {"the effort refused",
       {{ReasoningPlan::of_effort("high")}, false},
       {{ReasoningPlan::none(), true}, {ReasoningPlan::none(), false}}},
      {"another plan refused", {{ReasoningPlan::of_effort("low")}, false}, ladder},
      {"no allowance",
       {{}, true},
       {{ReasoningPlan::of_effort("high"), false}, {ReasoningPlan::none(), false}}},
      {"both", {{ReasoningPlan::of_effort("high")}, true}, {{ReasoningPlan::none(), false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(adjust_ladder(ladder, c.learned), c.steps);
  }
}

// All three readers get each entry, so a row also shows that fields meant for another provider
// leave the result unknown.
TEST(ReasoningRules, SupportReaders) {
  struct Case {
    const char* entry;
    ReasoningSupport gemini;
    ReasoningSupport anthropic;
    ReasoningSupport openrouter;
  };
  // In the long effort entry max is unsupported, odd is not a known effort and medium is not an
  // object, so low and high remain, weakest first. An effort object without "supported": true
  // means no support, but a bare true in its place says nothing. For OpenRouter a reasoning object
  // outranks supported_parameters; the list decides when reasoning is missing or not an object.
  // Efforts that are not strings are skipped, and "yes" does not count as mandatory.
  const std::vector<Case> cases = {
      {R"({})", unknown, unknown, unknown},
      {R"({"thinking": false})", none_known, unknown, unknown},
      {R"({"thinking": true})", unknown, unknown, unknown},
      {R"({"thinking": "no"})", unknown, unknown, unknown},
      {R"({"capabilities": {"effort": {"supported": true, "high": {"supported": true}, "low": {"supported": true},
          "max": {"supported": false}, "odd": {"supported": true}, "medium": true}}})",
       unknown, listed({"low", "high"}), unknown},
      {R"({"capabilities": {"effort": {"supported": false, "low": {"supported": true}}}})", unknown, none_known, unknown},
      {R"({"capabilities": {"effort": {}}})", unknown, none_known, unknown},
      {R"({"capabilities": {"effort": true}})", unknown, unknown, unknown},
      {R"({"capabilities": {}})", unknown, unknown, unknown},
      {R"({"reasoning": {"mandatory": true, "supported_efforts": ["low", 3, "high"]}})", unknown, unknown,
       listed({"low", "high"}, true)},
      {R"({"reasoning": {"mandatory": "yes"}})", unknown, unknown, any},
      {R"({"reasoning": {}, "supported_parameters": []})", unknown, unknown, any},
      {R"({"reasoning": true, "supported_parameters": ["tools", "reasoning"]})", unknown, unknown, any},
      {R"({"supported_parameters": ["tools"]})", unknown, unknown, none_known},
      {R"({"supported_parameters": "reasoning"})", unknown, unknown, none_known},
      {R"([1])", unknown, unknown, unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const json entry = json::parse(c.entry);
    EXPECT_EQ(gemini_reasoning_support(entry), c.gemini);
    EXPECT_EQ(anthropic_reasoning_support(entry), c.anthropic);
    EXPECT_EQ(openrouter_reasoning_support(entry), c.openrouter);
  }
}

// The second argument is the lenient mode, which also drops reasoning that has a closing tag but
// no opening one.
TEST(StripThink, StrictAndLenient) {
  struct Case {
    const char* what;
    const char* answer;
    const char* strict;
    const char* lenient;
  };
  // Both modes remove blocks at the start, and a block left open takes the rest with it, giving an
  // empty answer. Leniently, a closing tag on its own line ends the reasoning even after blank
  // lines, while an inline one counts only if no blank line comes before it; otherwise it may be
  // part of the answer. An earlier opening tag in mid-text leaves everything in place.
  const std::vector<Case> cases = {
      {"plain", "  The answer.", "The answer.", "The answer."},
      {"a think block", "<think>plan it</think>\n\nThe answer.", "The answer.", "The answer."},
      {"two think blocks", "<think>a</think> <think>b</think>\nThe answer.", "The answer.", "The answer."},
      {"never closed", "<think>still planning", "", ""},
      {"closing tag on its own line", "some reasoning\n</think>\nThe answer.",
       "some reasoning\n</think>\nThe answer.", "The answer."},
      {"closing tag on its own line with spaces", "reasoning\n\nmore  \t\n</think> \r\nThe answer.",
       "reasoning\n\nmore  \t\n</think> \r\nThe answer.", "The answer."},
      {"inline closing tag, no blank line", "reasoning</think>The answer.", "reasoning</think>The answer.",
       "The answer."},
      {"inline closing tag after a blank line", "First.\n\nSecond</think> more.", "First.\n\nSecond</think> more.",
       "First.\n\nSecond</think> more."},
      {"an opening tag before it", "x <think> y</think> z", "x <think> y</think> z", "x <think> y</think> z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(strip_think(c.answer, false), c.strict);
    EXPECT_EQ(strip_think(c.answer, true), c.lenient);
  }
}

}  // namespace
}  // namespace vorin
