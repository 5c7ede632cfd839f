/*
 * Walks the list in a provider's reply and turns each entry that names its id into a limits
 * record; an entry without one is dropped and the rest are kept. Each provider has its own field
 * names, and the price reader shared by the OpenRouter branch and the public functions accepts
 * numbers as well as numeric text.
 */
#include "core/ai/model_limits.hpp"

#include <charconv>
#include <cmath>

#include "core/ai/reply_fields.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

std::optional<ModelLimits> limits_of_entry(AiProviderId provider, const json& entry) {
  switch (provider) {
    case AiProviderId::anthropic: {
      const auto id = reply_non_empty_text(entry, "id");
      if (!id) return std::nullopt;
      return ModelLimits{std::string(*id), anthropic_reasoning_support(entry), false, reply_count(entry, "max_tokens")};
    }
    case AiProviderId::openrouter: {
      const auto id = reply_non_empty_text(entry, "id");
      if (!id) return std::nullopt;
      const json* top = reply_member(entry, "top_provider");
      const auto prompt = pricing_value(entry, "prompt");
      const auto completion = pricing_value(entry, "completion");
      std::optional<CatPrices> prices;
      // A negative price leaves `prices` empty, though the model still counts as priced below
      // because both values were readable. Per-token prices are scaled here: 0.000003 becomes 3
      // dollars per million tokens.
      if (prompt && completion && *prompt >= 0 && *completion >= 0)
        prices = CatPrices{*prompt * 1000000, *completion * 1000000};
      return ModelLimits{std::string(*id), openrouter_reasoning_support(entry), prompt && completion,
                         top == nullptr ? std::nullopt : reply_count(*top, "max_completion_tokens"), prices};
    }
    case AiProviderId::gemini: {
      std::string_view id = reply_text(entry, "name").value_or("");
      // The 7 is the length of "models/", so "models/abc" becomes "abc". The model list cuts its
      // ids the same way, which lets the two be matched by id.
      if (id.starts_with("models/")) id.remove_prefix(7);
      if (id.empty()) return std::nullopt;
      return ModelLimits{std::string(id), gemini_reasoning_support(entry), false,
                         reply_count(entry, "outputTokenLimit")};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<ModelLimits> model_limits_of_reply(AiProviderId provider, const nlohmann::json& reply) {
  std::vector<ModelLimits> limits;
  const bool listed = provider == AiProviderId::anthropic || provider == AiProviderId::openrouter ||
                      provider == AiProviderId::gemini;
  // A provider outside these three, or a reply without the array, gives a null list and so an
  // empty result, not an error.
  const json* list = listed ? reply_array(reply, provider == AiProviderId::gemini ? "models" : "data") : nullptr;
  if (list == nullptr) return limits;
  for (const json& entry : *list) {
    if (auto entry_limits = limits_of_entry(provider, entry)) limits.push_back(std::move(*entry_limits));
  }
  return limits;
}

std::optional<double> pricing_value(const nlohmann::json& entry, std::string_view key) {
  const json* pricing = reply_member(entry, "pricing");
  const json* price = pricing == nullptr ? nullptr : reply_member(*pricing, key);
  if (price == nullptr) return std::nullopt;
  double value = 0;
  // On each path that reaches the finite check `value` has been set; a price that is neither
  // number nor text, such as null or an object, leaves early.
  if (price->is_number()) {
    value = price->get<double>();
  } else if (price->is_string()) {
    const std::string& text = price->get_ref<const std::string&>();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: "0.5" is read, while "0.5 USD" stops early and is
    // refused. An empty text fails with an error code.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // std::from_chars also accepts "inf" and "nan", which must not count as prices.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool pricing_known(const nlohmann::json& entry, std::string_view key) { return pricing_value(entry, key).has_value(); }

ReasoningSupport ollama_thinking_capability(const nlohmann::json& show_reply) {
  if (reply_array(show_reply, "capabilities") == nullptr) return {};
  if (reply_array_holds(show_reply, "capabilities", "thinking")) return {ReasoningSupport::State::any, false, {}};
  return {ReasoningSupport::State::none, false, {}};
}

}  // namespace vorin
