#pragma once
// The model catalogue the program carries (resources/ai/models.v1.json):
// labels, context sizes and prices of known models, for when a provider's
// own list cannot be had or does not say. A model is looked up among its
// provider's rows in three passes, each in file order, the first match
// winning: the exact id, the id cut at its first ":" (llama3.2:latest finds
// llama3.2), then a prefix the id starts with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json_form.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_model_records.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/reasoning_rules.hpp"

namespace vorin {

// One row: an exact model id or a prefix of model ids. Prices are US dollars
// per million tokens, without a discount for cached input.
struct CatRow {
  AiProviderId provider = AiProviderId::anthropic;
  std::optional<std::string> id;
  std::optional<std::string> prefix;
  std::string label;
  std::uint32_t context = 0;  // tokens
  std::optional<double> usd_in;
  std::optional<double> usd_out;
  std::optional<std::uint32_t> max_output;
  std::optional<std::vector<std::string>> efforts;  // the reasoning efforts the model accepts
  bool operator==(const CatRow&) const = default;
};

constexpr auto json_form(JsonFormOf<CatRow>) {
  return json_record("CatRow", json_field("provider", &CatRow::provider), json_field("id", &CatRow::id),
                     json_field("prefix", &CatRow::prefix), json_field("label", &CatRow::label),
                     json_field("context", &CatRow::context), json_field("usd_in", &CatRow::usd_in),
                     json_field("usd_out", &CatRow::usd_out), json_field("max_output", &CatRow::max_output),
                     json_field("efforts", &CatRow::efforts));
}

// The file: its "_doc" and "v" are for people and are not read.
struct CatFile {
  std::vector<CatRow> models;
  bool operator==(const CatFile&) const = default;
};

constexpr auto json_form(JsonFormOf<CatFile>) { return json_record("CatFile", json_field("models", &CatFile::models)); }

struct CatPrices {
  double usd_in = 0;
  double usd_out = 0;
  bool operator==(const CatPrices&) const = default;
};

struct CatReasoning {
  ReasoningSupport support;  // unknown when the row names no efforts
  std::optional<std::uint32_t> max_output;
  bool operator==(const CatReasoning&) const = default;
};

// The carried text, and its rows in file order (parsed once, on first use).
std::string_view catalogue_text();
const std::vector<CatRow>& catalogue();

// The first row of `rows` for the model by the three passes; none when no
// row of its provider matches.
const CatRow* catalogue_row_in(const std::vector<CatRow>& rows, AiProviderId provider, std::string_view model);
const CatRow* catalogue_row(AiProviderId provider, std::string_view model);

// Both prices of the model's row, or none.
std::optional<CatPrices> catalogue_prices(AiProviderId provider, std::string_view model);

// What a row says of reasoning: no "efforts" is unknown, an empty list none,
// else the efforts, mandatory when none of them is "none"; without a row,
// unknown and no output limit.
CatReasoning cat_row_reasoning(const CatRow* row);
CatReasoning catalogue_reasoning(AiProviderId provider, std::string_view model);

// The provider's exact-id rows in file order, as models of the catalogue.
std::vector<AiModel> catalogue_models(AiProviderId provider);

// The context window of a model: the explicit one; else its catalogue row's;
// else that of the writer's model of this provider with exactly this id;
// else `fallback`.
std::uint32_t context_window(AiProviderId provider, std::string_view model, std::optional<std::uint32_t> explicit_context,
                             const std::vector<AiCustomModel>& custom_models, std::uint32_t fallback);

}  // namespace vorin
