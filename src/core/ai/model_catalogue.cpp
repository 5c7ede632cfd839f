/*
 * Parses the carried JSON text once into rows that live until the program ends, and answers
 * lookups with pointers into them. The lookups for prices, reasoning and context size go through
 * the same three-pass search, so they agree on which row describes a model. Row order in the file
 * matters, since within a pass the first match wins.
 */
#include "core/ai/model_catalogue.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/log_line.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {

// A const at namespace scope is private to its source file by default; `extern` makes this name
// refer to a definition elsewhere.
extern const std::string_view kModelCatalogueText;

namespace {

// The pointer goes into `rows`, so it holds only while that vector lives and is not changed.
const CatRow* first_row(const std::vector<CatRow>& rows, AiProviderId provider, auto&& matches) {
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const CatRow& row) { return row.provider == provider && matches(row); });
  return found == rows.end() ? nullptr : &*found;
}

}  // namespace

std::string_view catalogue_text() { return kModelCatalogueText; }

const std::vector<CatRow>& catalogue() {
  // A local static is initialised once even when several threads arrive together, and later calls
  // return the same vector.
  static const std::vector<CatRow> rows = [] {
    auto file = read_json_text<CatFile>(kModelCatalogueText);
    if (!file) {
      log_line("resources/ai/models.v1.json is valid: " + file.error().text());
      std::abort();
    }
    return std::move(file->models);
  }();
  return rows;
}

// The passes run one after the other, so a prefix row early in the file cannot hide a later exact
// id. Among prefixes the earlier row wins, not the longer one: with "ab" before "abc", the model
// "abcd" gets the "ab" row, so a narrower prefix has to stand first.
const CatRow* catalogue_row_in(const std::vector<CatRow>& rows, AiProviderId provider, std::string_view model) {
  if (const CatRow* row = first_row(rows, provider, [&](const CatRow& r) { return r.id && *r.id == model; })) {
    return row;
  }
  if (const std::size_t colon = model.find(':'); colon != std::string_view::npos) {
    const std::string_view name = model.substr(0, colon);
    if (const CatRow* row = first_row(rows, provider, [&](const CatRow& r) { return r.id && *r.id == name; })) {
      return row;
    }
  }
  return first_row(rows, provider, [&](const CatRow& r) { return r.prefix && model.starts_with(*r.prefix); });
}

const CatRow* catalogue_row(AiProviderId provider, std::string_view model) {
  return catalogue_row_in(catalogue(), provider, model);
}

std::optional<CatPrices> catalogue_prices(AiProviderId provider, std::string_view model) {
  const CatRow* row = catalogue_row(provider, model);
  // A row with just one of the two prices counts as having none, so no caller has to deal with
  // half a price.
  if (row == nullptr || !row->usd_in || !row->usd_out) return std::nullopt;
  return CatPrices{*row->usd_in, *row->usd_out};
}

CatReasoning cat_row_reasoning(const CatRow* row) {
  if (row == nullptr) return {};
  // The output limit is set before the efforts are looked at, so a row without efforts still
  // reports it.
  CatReasoning reasoning{{}, row->max_output};
  if (!row->efforts) return reasoning;
  if (row->efforts->empty()) {
    reasoning.support.state = ReasoningSupport::State::none;
    return reasoning;
  }
  reasoning.support.state = ReasoningSupport::State::listed;
  reasoning.support.efforts = *row->efforts;
  reasoning.support.mandatory = std::find(row->efforts->begin(), row->efforts->end(), "none") == row->efforts->end();
  return reasoning;
}

CatReasoning catalogue_reasoning(AiProviderId provider, std::string_view model) {
  return cat_row_reasoning(catalogue_row(provider, model));
}

std::vector<AiModel> catalogue_models(AiProviderId provider) {
  std::vector<AiModel> models;
  for (const CatRow& row : catalogue()) {
    // Prefix rows are skipped because they stand for a family of models and give no single id to
    // pick.
    if (row.provider == provider && row.id) models.push_back({*row.id, row.label, row.context, AiModelSource::catalogue});
  }
  return models;
}

std::uint32_t context_window(AiProviderId provider, std::string_view model, std::optional<std::uint32_t> explicit_context,
                             const std::vector<AiCustomModel>& custom_models, std::uint32_t fallback) {
  if (explicit_context) return *explicit_context;
  if (const CatRow* row = catalogue_row(provider, model)) return row->context;
  // Entries without a size are passed over in the search itself, so the one found can be
  // dereferenced below.
  const auto custom = std::find_if(custom_models.begin(), custom_models.end(), [&](const AiCustomModel& m) {
    return m.provider == provider && m.id == model && m.context.has_value();
  });
  return custom == custom_models.end() ? fallback : *custom->context;
}

}  // namespace vorin
