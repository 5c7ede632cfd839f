/*
 * Pins the model catalogue built into the program and the rules for reading and searching it. Rows
 * are parsed from JSON text, then looked up by provider and model name, and prices, reasoning
 * levels and context windows are all taken from the row found. Some tests use the carried
 * catalogue and so depend on its present content, while the test of row forms parses its own small
 * file. A change to the carried rows therefore needs the counts and values here to change with it.
 */
#include "core/ai/model_catalogue.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

using P = AiProviderId;

TEST(ModelCatalogue, CarriedFileHasItsEighteenRowsInTheirArrangement) {
  // An exact byte count, so an edit to the carried text fails here even when the parsed rows stay
  // the same.
  EXPECT_EQ(catalogue_text().size(), 2618u);
  EXPECT_TRUE(catalogue_text().starts_with("{\n  \"_doc\": \""));
  const std::vector<CatRow>& rows = catalogue();
  ASSERT_EQ(rows.size(), 18u);
  // Per provider: rows with an exact id, rows with a prefix, rows with both prices.
  struct Shape {
    int ids = 0, prefixes = 0, priced = 0;
  };
  std::map<P, Shape> shapes;
  for (const CatRow& row : rows) {
    // Comparing the two has_value() results for inequality demands exactly one of them: a row has
    // an id or a prefix, not both and not neither.
    EXPECT_NE(row.id.has_value(), row.prefix.has_value()) << row.label;
    EXPECT_GT(row.context, 0u) << row.label;
    // Prices come in pairs. This is what lets the count below look at usd_in alone and still speak
    // of both prices.
    EXPECT_EQ(row.usd_in.has_value(), row.usd_out.has_value()) << row.label;
    EXPECT_FALSE(row.max_output || row.efforts) << row.label;
    Shape& shape = shapes[row.provider];
    shape.ids += row.id ? 1 : 0;
    shape.prefixes += row.prefix ? 1 : 0;
    shape.priced += row.usd_in ? 1 : 0;
  }
  // The numbers are ids, prefixes and priced rows, in that order. The ids add up to 12 and the
  // prefixes to 6, which gives the 18 rows.
  const std::map<P, std::vector<int>> expected = {
      {P::anthropic, {4, 0, 4}}, {P::openai, {2, 1, 2}},     {P::chatgpt, {0, 1, 0}},
      {P::gemini, {2, 1, 2}},    {P::openrouter, {3, 0, 3}}, {P::ollama, {1, 3, 0}},
  };
  // Has to come before the loop, since shapes[provider] would add an empty entry for an absent
  // provider. It also catches rows of a provider that is not expected here.
  ASSERT_EQ(shapes.size(), expected.size());
  for (const auto& [provider, counts] : expected) {
    SCOPED_TRACE(std::string(json_enum_text(provider)));
    EXPECT_EQ(shapes[provider].ids, counts[0]);
    EXPECT_EQ(shapes[provider].prefixes, counts[1]);
    EXPECT_EQ(shapes[provider].priced, counts[2]);
  }
}

// For "gpt-5-mini:ft-x" no id fits the whole name, the part before the colon is "gpt-5-mini", and
// that names an exact row, so the shorter gpt-5 prefix is not tried. For "llama3.1:8b" neither the
// whole name nor "llama3.1" is an id, so a prefix row answers. With ":latest" the part before the
// colon is empty and nothing matches.
TEST(ModelCatalogue, LookupTakesTheExactIdThenTheNameBeforeTheTagThenAPrefix) {
  struct Case {
    P provider;
    const char* model;
    const char* label;  // nullptr: no row
  };
  const std::vector<Case> cases = {
      {P::ollama, "llama3.2", "Llama 3.2"},
      {P::ollama, "llama3.2:latest", "Llama 3.2"},  // the name before the ":" names a row
      {P::ollama, "llama3.1:8b", "Llama 3"},        // only a prefix fits
      {P::ollama, "qwen2.5:7b", "Qwen"},
      {P::ollama, "gemma3", "Gemma"},
      {P::ollama, "mistral", nullptr},
      {P::ollama, ":latest", nullptr},
      {P::openai, "gpt-5", "GPT-5"},
      {P::openai, "gpt-5-mini", "GPT-5 mini"},     // the exact row, before the earlier prefix
      {P::openai, "gpt-5-mini:ft-x", "GPT-5 mini"},
      {P::openai, "gpt-5.1-codex", "GPT-5"},
      {P::chatgpt, "gpt-5-mini", "GPT-5"},  // another provider's rows never match
      {P::anthropic, "gpt-5", nullptr},
      {P::gemini, "gemini-3-pro", "Gemini"},
      {P::openrouter, "openai/gpt-5-mini", "OpenAI: GPT-5 mini"},
      {P::openrouter, "openai/gpt-5", nullptr},
      {P::custom, "gpt-5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(json_enum_text(c.provider)) + " " + c.model);
    const CatRow* row = catalogue_row(c.provider, c.model);
    if (c.label == nullptr) {
      EXPECT_EQ(row, nullptr);
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->label, c.label);
    }
  }
}

TEST(ModelCatalogue, ContextPricesAndReasoningOfAModel) {
  // The tag is dropped for the id row and ignored by the prefix row, so both tagged names reach a
  // context size. The pointer is used unchecked, so a missing row would crash the test here.
  EXPECT_EQ(catalogue_row(P::ollama, "llama3.2:latest")->context, 131072u);
  EXPECT_EQ(catalogue_row(P::ollama, "qwen2.5:7b")->context, 32768u);
  EXPECT_EQ(catalogue_prices(P::anthropic, "claude-haiku-5-5"), (CatPrices{0.1, 0.5}));
  EXPECT_EQ(catalogue_prices(P::openai, "gpt-5.1"), std::nullopt);  // the prefix row has no price
  EXPECT_EQ(catalogue_prices(P::chatgpt, "gpt-5"), std::nullopt);
  EXPECT_EQ(catalogue_prices(P::ollama, "unknown"), std::nullopt);
  // A row that lists no efforts and a model without a row give the same empty answer, so callers
  // cannot tell the two apart by it.
  EXPECT_EQ(catalogue_reasoning(P::openai, "gpt-5"), CatReasoning{});
  EXPECT_EQ(catalogue_reasoning(P::ollama, "unknown"), CatReasoning{});

  EXPECT_EQ(catalogue_models(P::ollama),
            (std::vector<AiModel>{{"llama3.2", "Llama 3.2", 131072u, AiModelSource::catalogue}}));
  EXPECT_TRUE(catalogue_models(P::chatgpt).empty());  // prefix rows are not models
  EXPECT_TRUE(catalogue_models(P::custom).empty());
  ASSERT_EQ(catalogue_models(P::openai).size(), 2u);
  // The id gpt-5 comes second, so the catalogue's models are not sorted by id.
  EXPECT_EQ(catalogue_models(P::openai)[1].id, "gpt-5");
}

TEST(ModelCatalogue, RowsReadAndLookedUpByTheirForm) {
  // A row may be an object or an array. The array gives its nine values by position: provider, id,
  // prefix, label, context, both prices, output limit and efforts, with null for an unset one. The
  // keys "_doc" and "v" do not disturb the reading.
  const auto read = read_json_text<CatFile>(R"({"_doc": "x", "v": 1, "models": [
      {"provider": "ollama", "label": "Nothing", "context": 1},
      ["ollama", null, "mi", "Mi", 2, null, null, 4096, ["none", "low"]],
      {"provider": "ollama", "prefix": "mist", "label": "Mist", "context": 3, "efforts": ["low", "high"]},
      {"provider": "ollama", "id": "pure", "label": "Pure", "context": 4, "efforts": []},
      {"provider": "openai", "id": "p", "label": "P", "context": 5, "usd_in": 1, "usd_out": 2.5}]})");
  ASSERT_TRUE(read) << read.error().text();
  const std::vector<CatRow>& rows = read->models;
  ASSERT_EQ(rows.size(), 5u);
  // A row with neither an id nor a prefix never matches.
  EXPECT_EQ(catalogue_row_in(rows, P::ollama, ""), nullptr);
  // The prefix "mist" of the next row is the longer match, but "mi" stands earlier and wins.
  // Moving rows in the file can therefore change which one answers.
  EXPECT_EQ(catalogue_row_in(rows, P::ollama, "mistral"), &rows[1]);  // first prefix in file order
  EXPECT_EQ(catalogue_row_in(rows, P::ollama, "pure:1b"), &rows[3]);
  EXPECT_EQ(rows[4].usd_out, 2.5);
  using State = ReasoningSupport::State;
  // Missing efforts and an empty list differ: the first row gives the default answer, while the
  // row with [] gives State::none. For listed efforts the flag is false when "none" is among them
  // and true for low and high alone.
  EXPECT_EQ(cat_row_reasoning(&rows[0]), CatReasoning{});
  EXPECT_EQ(cat_row_reasoning(&rows[1]), (CatReasoning{{State::listed, false, {"none", "low"}}, 4096u}));
  EXPECT_EQ(cat_row_reasoning(&rows[2]), (CatReasoning{{State::listed, true, {"low", "high"}}, std::nullopt}));
  EXPECT_EQ(cat_row_reasoning(&rows[3]), (CatReasoning{{State::none, false, {}}, std::nullopt}));
  EXPECT_EQ(cat_row_reasoning(nullptr), CatReasoning{});

  // Returns the word "read" on success and the error text otherwise, so one string serves both the
  // checks for a message and the checks for mere failure.
  const auto bad = [](const char* text) {
    const auto file = read_json_text<CatFile>(text);
    return file ? std::string("read") : file.error().text();
  };
  EXPECT_NE(bad(R"({"models": [{"provider": "other", "id": "x", "label": "X", "context": 1}]})").find("unknown variant"),
            std::string::npos);
  EXPECT_NE(bad(R"({"models": [{"provider": "ollama", "id": "x", "context": 1}]})").find("missing field `label`"),
            std::string::npos);
  EXPECT_NE(bad(R"({"models": [["ollama", "x", null, "X"]]})").find("struct CatRow with 9 elements"),
            std::string::npos);
  // 4294967296 is 2^32, one more than a 32-bit context can hold. It must fail rather than wrap
  // round to 0.
  EXPECT_NE(bad(R"({"models": [{"provider": "ollama", "id": "x", "label": "X", "context": 4294967296}]})"), "read");
  EXPECT_NE(bad(R"({"models": []} x)"), "read");
  // A repeated key is an error here, whereas a plain nlohmann parse would quietly keep one of the
  // two values.
  EXPECT_NE(bad(R"({"models": [{"provider": "ollama", "id": "x", "id": "y", "label": "X", "context": 1}]})")
                .find("duplicate field `id`"),
            std::string::npos);
  // The file itself may also be an array, with the model list as its one element. So [] lacks that
  // element, and [[]] is a file with no models.
  EXPECT_NE(bad("[]").find("struct CatFile with 1 element"), std::string::npos);
  EXPECT_EQ(bad("[[]]"), "read");
  // Null in an optional field reads as unset, and the unknown key "other" is passed over.
  EXPECT_EQ(bad(R"({"models": [{"provider": "ollama", "id": null, "prefix": "p", "label": "P", "context": 1,
                               "usd_in": null, "max_output": null, "efforts": null, "other": [1]}]})"),
            "read");
}

TEST(ModelCatalogue, ContextWindowOfAModel) {
  // The id "mine" appears under two providers with different sizes, so a lookup by id alone would
  // fail one of the cases. The llama3.2 entry with 999 must lose to the catalogue's 131072.
  const std::vector<AiCustomModel> custom = {{P::ollama, "mine", 12000u},
                                             {P::ollama, "bare", std::nullopt},
                                             {P::openai, "mine", 7000u},
                                             {P::ollama, "llama3.2", 999u}};
  struct Case {
    P provider;
    const char* model;
    std::optional<std::uint32_t> explicit_context;
    std::uint32_t window;
  };
  const std::vector<Case> cases = {
      {P::ollama, "llama3.2", 5000u, 5000},  // the explicit context first
      {P::ollama, "llama3.2", std::nullopt, 131072},  // then the catalogue, before a custom model
      {P::ollama, "mine", std::nullopt, 12000},
      {P::openai, "mine", std::nullopt, 7000},
      {P::ollama, "bare", std::nullopt, 32000},
      {P::gemini, "mine", std::nullopt, 32000},
      {P::custom, "anything", std::nullopt, 32000},
  };
  for (const Case& c : cases) {
    // 32000 is the fallback passed in. It is reached when no source gives a size, which includes a
    // custom model that is listed without one.
    EXPECT_EQ(context_window(c.provider, c.model, c.explicit_context, custom, 32000), c.window) << c.model;
  }
}

}  // namespace
}  // namespace vorin
