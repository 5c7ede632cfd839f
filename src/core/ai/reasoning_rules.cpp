/*
 * Works out the reasoning parameter of a request and the output room that goes with it. The three
 * support readers turn a model list entry into a ReasoningSupport; reasoning_rules combines that
 * with provider, model and level into one plan. reasoning_ladder puts the plan ahead of two
 * plainer steps, and adjust_ladder later thins them by what was refused. The functions keep no
 * state between calls, but the order of `effort_names` carries meaning: pick_effort compares
 * positions in it.
 */
#include "core/ai/reasoning_rules.hpp"

#include <algorithm>
#include <array>

#include "base/ascii.hpp"

namespace vorin {
namespace {

using State = ReasoningSupport::State;

// Effort names in their fixed order: the position is the grade.
constexpr std::array<std::string_view, 7> effort_names = {"none", "minimal", "low", "medium", "high", "xhigh", "max"};

// A name outside the table has no grade, and pick_effort passes over it.
std::optional<std::size_t> effort_grade(std::string_view name) {
  const auto it = std::find(effort_names.begin(), effort_names.end(), name);
  if (it == effort_names.end()) return std::nullopt;
  return static_cast<std::size_t>(it - effort_names.begin());
}

ReasoningPlan effort_or_nothing(std::optional<std::string> name) {
  return name ? ReasoningPlan::of_effort(std::move(*name)) : ReasoningPlan::none();
}

// Effort n(w), or "low" for level 0.
ReasoningPlan effort_of_level(std::uint8_t level) {
  // Level 0 becomes "low" here because the callers do not know that "none" would be accepted;
  // level 2 gives "medium".
  return ReasoningPlan::of_effort(std::string(level == 0 ? "low" : reasoning_level_name(level)));
}

// Chooses the parameter by the generation number after "gemini-", ignoring case: 3 and later take
// a named level, 2.5 takes a token budget, anything else gets no parameter. At level 2,
// "gemini-3-pro" gives "MEDIUM" and "gemini-2.5-flash" gives 8192.
ReasoningPlan gemini_plan(std::string_view model, std::uint8_t level) {
  std::string id(model);
  for (char& c : id) c = ascii_lower(c);
  constexpr std::string_view prefix = "gemini-";
  if (!id.starts_with(prefix)) return ReasoningPlan::none();
  const std::string_view rest = std::string_view(id).substr(prefix.size());
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  const bool flash_lite = id.find("flash-lite") != std::string::npos;
  // A generation number of 3 or more (compared without overflow on long runs of digits).
  const std::string_view generation = rest.substr(0, digits);
  // For an empty or all-zero run the search gives npos; holding it at the size makes substr return
  // an empty view instead of throwing. "10" passes the next test by having two digits, "3" by its
  // digit, and "2" fails.
  const std::string_view significant = generation.substr(std::min(generation.find_first_not_of('0'), generation.size()));
  const bool level_models = significant.size() > 1 || (significant.size() == 1 && significant[0] >= '3');
  if (level_models) {
    static constexpr std::array<std::string_view, 4> levels = {"LOW", "LOW", "MEDIUM", "HIGH"};
    // The level table has no off position, so level 0 shares "LOW" with level 1, except on
    // flash-lite models, where the parameter is left out.
    if (level == 0 && flash_lite) return ReasoningPlan::none();
    return ReasoningPlan::of_level(std::string(levels[std::min<std::uint8_t>(level, 3)]));
  }
  if (rest.starts_with("2.5")) {
    static constexpr std::array<std::uint32_t, 4> budgets = {0, 1024, 8192, 24576};
    if (level == 0) {
      if (flash_lite) return ReasoningPlan::none();
      // With 128 the plan does not count as off in plan_is_off, so a "pro" model still gets an
      // allowance at level 0; with 0 it gets none.
      return ReasoningPlan::of_budget(id.find("pro") != std::string::npos ? 128 : 0);
    }
    // Level 0 has returned above, so this reads the entries from 1024 up, and a level above 3
    // gives 24576.
    return ReasoningPlan::of_budget(budgets[std::min<std::uint8_t>(level, 3)]);
  }
  return ReasoningPlan::none();
}

// Only an explicit switch-off counts. A plan of kind `nothing` is not off, since a request without
// the parameter says nothing about whether the model reasons.
bool plan_is_off(const ReasoningPlan& plan) {
  switch (plan.kind) {
    case ReasoningPlan::Kind::effort:
      return plan.text == "none";
    case ReasoningPlan::Kind::budget:
      return plan.budget == 0;
    case ReasoningPlan::Kind::json:
      return plan.json.is_boolean() && !plan.json.get<bool>();
    default:
      return false;
  }
}

}  // namespace

std::string_view reasoning_level_name(std::uint8_t level) {
  static constexpr std::array<std::string_view, 4> names = {"none", "low", "medium", "high"};
  // Holding the level at 3 keeps a larger byte inside the array; it reads as "high".
  return names[std::min<std::uint8_t>(level, 3)];
}

// Takes the lowest listed effort at or above the wanted one, else the highest below it, whatever
// the order of the list. Wanting "medium", {"high", "low"} gives "high" and {"minimal", "low"}
// gives "low". A wanted name outside the table counts as grade 0.
std::optional<std::string> pick_effort(const std::vector<std::string>& efforts, bool forbid_none,
                                       std::string_view wanted) {
  const std::size_t target = effort_grade(wanted).value_or(0);
  const std::string* up = nullptr;
  std::size_t up_grade = 0;
  const std::string* down = nullptr;
  std::size_t down_grade = 0;
  for (const std::string& name : efforts) {
    const auto grade = effort_grade(name);
    if (!grade || (forbid_none && *grade == 0)) continue;
    if (*grade >= target) {
      if (!up || *grade < up_grade) up = &name, up_grade = *grade;
    } else if (*grade != 0) {
      // "none" is not accepted as a step down: a list holding only "none" gives no name when
      // "high" is wanted, rather than switching reasoning off.
      if (!down || *grade > down_grade) down = &name, down_grade = *grade;
    }
  }
  if (up) return *up;
  if (down) return *down;
  return std::nullopt;
}

// The provider decides the form of the parameter, and the support state decides whether and how
// strongly it is sent. A plan of kind `nothing` means the request leaves the parameter out.
ReasoningPlan reasoning_rules(AiProviderId provider, std::string_view model, const ReasoningSupport& support,
                              std::uint8_t level) {
  const std::string_view name = reasoning_level_name(level);
  switch (provider) {
    case AiProviderId::anthropic:
      switch (support.state) {
        case State::unknown:
        case State::any:
          return effort_of_level(level);
        case State::none:
          return ReasoningPlan::none();
        case State::listed:
          if (level == 0) {
            // Level 0 looks for "low" itself instead of calling pick_effort, which for {"medium",
            // "high"} would raise the request to "medium"; here such a list leaves the parameter
            // out.
            const bool has_low = std::find(support.efforts.begin(), support.efforts.end(), "low") != support.efforts.end();
            return has_low ? ReasoningPlan::of_effort("low") : ReasoningPlan::none();
          }
          return effort_or_nothing(pick_effort(support.efforts, true, name));
      }
      break;
    case AiProviderId::openai:
    case AiProviderId::openrouter:
    case AiProviderId::chatgpt:
      switch (support.state) {
        case State::unknown:
          // With nothing known, level 0 sends "low". "none" goes out only when reasoning is not
          // mandatory and the state is `any` or the list holds that name.
          return effort_of_level(level);
        case State::none:
          return ReasoningPlan::none();
        case State::any:
          if (level == 0 && support.mandatory) return ReasoningPlan::of_effort("low");
          return ReasoningPlan::of_effort(std::string(name));
        case State::listed:
          // At level 0 this asks for "none", so a list without it gives its weakest known effort:
          // {"high", "low"} gives "low".
          return effort_or_nothing(pick_effort(support.efforts, support.mandatory, name));
      }
      break;
    case AiProviderId::gemini:
      if (support.state == State::none) return ReasoningPlan::none();
      return gemini_plan(model, level);
    case AiProviderId::ollama:
      if (support.state == State::none) return ReasoningPlan::none();
      // These models get a level name instead of a boolean, and get it even when their support is
      // unknown, so this test must come before the next one.
      if (model.starts_with("gpt-oss")) return ReasoningPlan::of_json(level == 0 ? "low" : std::string(name));
      if (support.state == State::unknown) return ReasoningPlan::none();
      // Levels 1 to 3 all become true; false at level 0 is what plan_is_off recognises as off.
      return ReasoningPlan::of_json(level != 0);
    case AiProviderId::custom:
      return ReasoningPlan::none();
  }
  return ReasoningPlan::none();
}

// Gives 0 for a plan that is off, for a model known not to reason, and for unknown support with an
// effort plan or no plan at all. Otherwise the level picks the amount, so level 2 reserves 6000.
// An empty optional differs from a plan of kind `nothing`: with unknown support the first gives 0,
// the second the amount for the level.
std::uint32_t reasoning_allowance(const std::optional<ReasoningPlan>& plan, const ReasoningSupport& support,
                                  std::uint8_t level) {
  static constexpr std::array<std::uint32_t, 4> allowances = {800, 2000, 6000, 12000};
  if (plan && plan_is_off(*plan)) return 0;
  if (support.state == State::none) return 0;
  if (support.state == State::unknown && (!plan || plan->kind == ReasoningPlan::Kind::effort)) return 0;
  return allowances[std::min<std::uint8_t>(level, 3)];
}

std::uint32_t reasoning_allowance_for(AiProviderId provider, std::string_view model,
                                      const ReasoningSupport& support, std::uint8_t level) {
  return reasoning_allowance(reasoning_rules(provider, model, support, level), support, level);
}

std::vector<ReasoningStep> reasoning_ladder(AiProviderId provider, std::string_view model,
                                            const ReasoningSupport& support, std::uint8_t level) {
  std::vector<ReasoningStep> steps;
  ReasoningPlan plan = reasoning_rules(provider, model, support, level);
  // Without this test a plan of kind `nothing` would put the next step on the ladder twice.
  if (plan.kind != ReasoningPlan::Kind::nothing) steps.push_back({std::move(plan), true});
  steps.push_back({ReasoningPlan::none(), true});
  steps.push_back({ReasoningPlan::none(), false});
  return steps;
}

// Rewrites the steps by what was learned, then drops those that have become equal. From a ladder
// of three, a refused first plan leaves the two steps without a plan, `no_allowance` alone leaves
// the plan and the bare request, and both together leave only the bare request.
std::vector<ReasoningStep> adjust_ladder(const std::vector<ReasoningStep>& steps, const ReasoningRefusals& learned) {
  std::vector<ReasoningStep> kept;
  for (ReasoningStep step : steps) {
    const auto& refused = learned.refused_plans;
    if (std::find(refused.begin(), refused.end(), step.plan) != refused.end()) step.plan = ReasoningPlan::none();
    if (learned.no_allowance) step.spends_output = false;
    // The first of two equal steps stays, so the order of the ladder is kept.
    if (std::find(kept.begin(), kept.end(), step) == kept.end()) kept.push_back(std::move(step));
  }
  return kept;
}

// Only an explicit `"thinking": false` rules reasoning out. Anything else stays unknown, for which
// reasoning_rules still asks gemini_plan.
ReasoningSupport gemini_reasoning_support(const nlohmann::json& entry) {
  const auto thinking = entry.is_object() ? entry.find("thinking") : entry.end();
  if (entry.is_object() && thinking != entry.end() && thinking->is_boolean() && !thinking->get<bool>()) {
    return {State::none, false, {}};
  }
  return {};
}

ReasoningSupport anthropic_reasoning_support(const nlohmann::json& entry) {
  if (!entry.is_object()) return {};
  const auto capabilities = entry.find("capabilities");
  if (capabilities == entry.end() || !capabilities->is_object()) return {};
  const auto effort = capabilities->find("effort");
  if (effort == capabilities->end() || !effort->is_object()) return {};
  auto supported = [](const nlohmann::json& object) {
    const auto it = object.find("supported");
    return it != object.end() && it->is_boolean() && it->get<bool>();
  };
  // An effort object without `"supported": true` means no reasoning, while a missing object above
  // leaves the state unknown.
  if (!supported(*effort)) return {State::none, false, {}};
  ReasoningSupport support{State::listed, false, {}};
  // Walking the table instead of the object gives the efforts in grade order and leaves out names
  // that have no grade.
  for (const std::string_view name : effort_names) {
    const auto item = effort->find(std::string(name));
    if (item != effort->end() && item->is_object() && supported(*item)) support.efforts.emplace_back(name);
  }
  return support;
}

// The "reasoning" object has the first say; "supported_parameters" is read only when that object
// is missing or of another type.
ReasoningSupport openrouter_reasoning_support(const nlohmann::json& entry) {
  if (!entry.is_object()) return {};
  const auto reasoning = entry.find("reasoning");
  if (reasoning != entry.end() && reasoning->is_object()) {
    const auto mandatory = reasoning->find("mandatory");
    ReasoningSupport support{State::any, mandatory != reasoning->end() && mandatory->is_boolean() && mandatory->get<bool>(), {}};
    const auto efforts = reasoning->find("supported_efforts");
    if (efforts != reasoning->end() && efforts->is_array()) {
      // An empty array still counts as listed; pick_effort then finds no name and the parameter is
      // left out.
      support.state = State::listed;
      for (const auto& name : *efforts) {
        if (name.is_string()) support.efforts.push_back(name.get<std::string>());
      }
    }
    return support;
  }
  const auto parameters = entry.find("supported_parameters");
  // No parameter list at all means unknown; a list that lacks "reasoning" means none.
  if (parameters == entry.end()) return {};
  if (parameters->is_array() &&
      std::any_of(parameters->begin(), parameters->end(), [](const auto& p) { return p.is_string() && p == "reasoning"; })) {
    return {State::any, false, {}};
  }
  return {State::none, false, {}};
}

}  // namespace vorin
