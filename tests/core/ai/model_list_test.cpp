/*
 * Checks how a provider's model list reply becomes the program's own list, and how that list is
 * joined with the catalogue and the user's custom models. Parsing picks the usable entries by
 * rules that differ per provider and fills a missing context size from the catalogue where it
 * knows the model. Merging then takes either the parsed list or the error: on an error the
 * catalogue's models stand in, and the failure is kept beside them. The last checks fix the JSON
 * form of the merged list.
 */
#include "core/ai/model_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;
using P = AiProviderId;
using S = AiModelSource;

// An EXPECT does not stop the function, and ASSERT cannot be used in one that returns a value. A
// failed parse therefore returns an empty list, so the error is not dereferenced.
std::vector<AiModel> models_of(P provider, const std::string& reply) {
  const auto parsed = parse_model_list(provider, json::parse(reply));
  EXPECT_TRUE(parsed) << reply;
  return parsed ? *parsed : std::vector<AiModel>{};
}

// Builds an expected entry as it should come from a reply. Context is left unset where neither the
// reply nor the catalogue gives a size.
AiModel provided(std::string id, std::string label, std::optional<std::uint32_t> context = std::nullopt) {
  return {std::move(id), std::move(label), context, S::provider};
}

// A label that is missing, empty or not a string falls back to the id, as with the OpenRouter name
// 7. One bad entry does not fail the reply: it is left out or loses the unusable field, and the
// others are still read.
TEST(ModelList, EachProvidersReplyGivesItsModels) {
  struct Case {
    const char* name;
    P provider;
    std::string reply;
    std::vector<AiModel> models;
  };
  // A context must be a positive number: -5 and the string "8192" are not used. OpenAI's sizes
  // come from the catalogue, so the 5 sent for gpt-5-mini gives way to 400000, and its ids are
  // sorted by byte, which puts "Gpt-b" before "gpt-5". For Gemini the methods must be an array
  // holding generateContent, and "models/" is dropped because cutting the prefix leaves no id. For
  // ChatGPT an entry without a visibility is left out just like a hidden one.
  const std::vector<Case> cases = {
      {"anthropic: display name, input limit, catalogue without one", P::anthropic,
       R"({"data": [{"id": "claude-x", "display_name": "Claude X", "max_input_tokens": 500000},
                    {"id": "claude-haiku-4-5", "display_name": ""},
                    {"id": "claude-y", "max_input_tokens": -5}]})",
       {provided("claude-x", "Claude X", 500000u), provided("claude-haiku-4-5", "claude-haiku-4-5", 200000u),
        provided("claude-y", "claude-y")}},
      {"openai: chat models only, sorted by id, context from the catalogue", P::openai,
       R"({"data": [{"id": "gpt-5"}, {"id": "text-embedding-3-small"}, {"id": "gpt-4o-realtime"},
                    {"id": "dall-e-3"}, {"id": "Gpt-b"}, {"id": "gpt-5-mini", "context_length": 5}]})",
       {provided("Gpt-b", "Gpt-b"), provided("gpt-5", "gpt-5", 400000u), provided("gpt-5-mini", "gpt-5-mini", 400000u)}},
      {"gemini: generateContent only, the models/ prefix cut", P::gemini,
       R"({"models": [{"name": "models/gemini-2.5-pro", "displayName": "Gemini 2.5 Pro", "inputTokenLimit": 1048576,
                       "supportedGenerationMethods": ["countTokens", "generateContent"]},
                      {"name": "models/embedding-001", "supportedGenerationMethods": ["embedContent"]},
                      {"name": "models/gemini-x", "supportedGenerationMethods": "generateContent"},
                      {"name": "models/", "supportedGenerationMethods": ["generateContent"]},
                      {"name": "gemini-3", "supportedGenerationMethods": ["generateContent"]}]})",
       {provided("gemini-2.5-pro", "Gemini 2.5 Pro", 1048576u), provided("gemini-3", "gemini-3", 1048576u)}},
      {"openrouter: name and context length", P::openrouter,
       R"({"data": [{"id": "openai/gpt-5-mini", "name": "OpenAI: GPT-5 mini", "context_length": 400000},
                    {"id": "meta/llama", "name": 7, "context_length": "8192"}]})",
       {provided("openai/gpt-5-mini", "OpenAI: GPT-5 mini", 400000u), provided("meta/llama", "meta/llama")}},
      {"chatgpt: listed slugs only", P::chatgpt,
       R"({"models": [{"slug": "gpt-5", "display_name": "GPT-5", "visibility": "list", "context_window": 272000},
                      {"slug": "gpt-5-hidden", "visibility": "hide"}, {"slug": "gpt-5-x"},
                      {"slug": "gpt-5.1", "visibility": "list"}]})",
       {provided("gpt-5", "GPT-5", 272000u), provided("gpt-5.1", "gpt-5.1", 400000u)}},
      {"ollama: names, context from the catalogue", P::ollama,
       R"({"models": [{"name": "llama3.2:latest", "size": 1}, {"name": "qwen2.5:7b"}, {"name": "mistral"}]})",
       {provided("llama3.2:latest", "llama3.2:latest", 131072u), provided("qwen2.5:7b", "qwen2.5:7b", 32768u),
        provided("mistral", "mistral")}},
      {"custom: labels, the first context key holding a count", P::custom,
       R"({"data": [{"id": "a", "name": "A", "display_name": "AA", "context_window": 9000},
                    {"id": "b", "display_name": "B", "context_length": 0, "max_model_len": 32768},
                    {"id": "c", "name": "", "max_model_len": 32768},
                    {"id": "d", "context_length": "4096", "max_context_length": 2048},
                    {"id": "e", "max_input_tokens": 99999999999}]})",
       {provided("a", "A", 9000u), provided("b", "B"), provided("c", "c", 32768u), provided("d", "d", 2048u),
        provided("e", "e", 4294967295u)}},
      {"custom: embeddings, rerankers, speech and unusable ids left out", P::custom,
       R"({"data": [{"id": "Nomic-Embed-Text"}, {"id": "bge-reranker"}, {"id": "Whisper-1"}, {"id": "tts-1"},
                    {"id": "omni-moderation"}, {"id": "   "}, {"id": "tab\tid"}, {"id": "c1\u0085"},
                    {"id": "del\u007f"}, {"id": "ok\u00a0id"}, {"id": ""}, {"id": 5}, {}, "text", null,
                    {"id": "chat-model"}]})",
       {provided("ok\u00a0id", "ok\u00a0id"), provided("chat-model", "chat-model")}},
  };
  // In the custom cases a string in context_length is skipped and the next key is tried, so "d"
  // gets 2048. A 0 does end the search, so "b" has no context although max_model_len says 32768.
  // 99999999999 is cut to the 32-bit maximum 4294967295. The words that mark embeddings or speech
  // are found in either letter case, and ids that are blank or hold control characters are
  // refused, while a no-break space is allowed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(models_of(c.provider, c.reply), c.models);
  }
}

TEST(ModelList, RepliesWithoutTheirListFail) {
  struct Case {
    P provider;
    std::string reply;
  };
  // Each reply lacks an array under the key its provider uses, "data" or "models". An object, a
  // null, a bare string or an array at the top level does not count as one.
  const std::vector<Case> cases = {
      {P::anthropic, R"({"models": []})"}, {P::openai, R"({"data": {"id": "gpt-5"}})"},
      {P::gemini, R"({"data": []})"},      {P::chatgpt, R"({"data": []})"},
      {P::ollama, R"([{"name": "x"}])"},   {P::openrouter, R"("data")"},
      {P::custom, R"(null)"},              {P::custom, R"({"data": null})"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_model_list(c.provider, json::parse(c.reply));
    ASSERT_FALSE(parsed) << c.reply;
    // The message is fixed and quotes nothing of the reply, and it is the same for every provider.
    EXPECT_EQ(parsed.error(), (AiError{AiFailure::bad_response, "unexpected model list"}));
  }
  // An array that is present but empty is a valid answer, so a provider without models is not a
  // failure.
  EXPECT_TRUE(models_of(P::openai, R"({"data": []})").empty());
}

TEST(ModelList, CustomListsKeepTheirFirstTwoThousandModels) {
  json data = json::array();
  data.push_back({{"id", "text-embedding"}});  // left out, so not counted
  for (int i = 0; i < 2500; ++i) data.push_back({{"id", "m" + std::to_string(i)}});
  // The limit counts kept entries, not read ones: the embedding model uses up no place, so the
  // 2000 kept run from m0 to m1999.
  const auto models = models_of(P::custom, json{{"data", data}}.dump());
  ASSERT_EQ(models.size(), 2000u);
  EXPECT_EQ(models.front().id, "m0");
  EXPECT_EQ(models.back().id, "m1999");
  // OpenRouter's list has neither the limit nor the embedding filter here, so all 1 + 2500 entries
  // come through.
  EXPECT_EQ(models_of(P::openrouter, json{{"data", data}}.dump()).size(), 2501u);

  // A 201-character id is refused; 200 characters (counted as characters) pass.
  const std::string long_id(200, 'x');
  std::string wide_id;
  // Each round adds one character of two bytes, so the id is 400 bytes long but 200 characters. A
  // limit measured in bytes would refuse it.
  for (int i = 0; i < 200; ++i) wide_id += "\xC3\xA9";
  const auto kept = models_of(P::custom, json{{"data", {{{"id", long_id + "x"}}, {{"id", long_id}}, {{"id", wide_id}}}}}.dump());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].id, long_id);
  EXPECT_EQ(kept[1].id, wide_id);
}

TEST(ModelList, MergeTakesTheCatalogueWhenTheListFailedAndAddsCustomModels) {
  // The order matters: of the two entries called "mine" the first one wins, so its 8192 is kept
  // and the 4 is dropped. The openai entry must not appear in an Ollama list.
  const std::vector<AiCustomModel> custom = {{P::ollama, "mine", 8192u},
                                             {P::ollama, "llama3.2", 1u},  // already listed
                                             {P::openai, "elsewhere", std::nullopt},
                                             {P::ollama, "mine", 4u},  // a second one of the same id
                                             {P::ollama, "bare", std::nullopt}};
  const std::vector<AiModel> live = {provided("llama3.2", "llama3.2", 131072u)};

  // Listed models come first and keep their own values, so the custom llama3.2 with a context of 1
  // changes nothing. The remaining custom models follow in the order they were saved.
  const AiModelList merged = merge_model_list(P::ollama, live, custom);
  EXPECT_EQ(merged, (AiModelList{P::ollama,
                                 {provided("llama3.2", "llama3.2", 131072u),
                                  {"mine", "mine", 8192u, S::custom},
                                  {"bare", "bare", std::nullopt, S::custom}},
                                 std::nullopt}));

  const auto failed = parse_model_list(P::ollama, json::parse(R"({"error": "x"})"));
  // The custom llama3.2 is left out here too, as the catalogue's row of that id now takes the
  // place of the live one.
  const AiModelList fallback = merge_model_list(P::ollama, failed, custom);
  EXPECT_EQ(fallback.failure, AiFailure::bad_response);
  EXPECT_EQ(fallback.models, (std::vector<AiModel>{{"llama3.2", "Llama 3.2", 131072u, S::catalogue},
                                                   {"mine", "mine", 8192u, S::custom},
                                                   {"bare", "bare", std::nullopt, S::custom}}));

  const AiResult<std::vector<AiModel>> offline = AiError{AiFailure::network, "no connection"};
  // The failure is passed on as it came, and there are no custom models to add. The two entries
  // are Gemini's rows with an exact id, since its prefix row names no single model.
  const AiModelList cloud = merge_model_list(P::gemini, offline, {});
  EXPECT_EQ(cloud.failure, AiFailure::network);
  ASSERT_EQ(cloud.models.size(), 2u);
  EXPECT_EQ(cloud.models[0], (AiModel{"gemini-2.5-flash", "Gemini 2.5 Flash", 1048576u, S::catalogue}));

  // Unset values are written as null and not left out, both for a model's context and for the
  // failure, so a reader finds the same keys whatever happened. The comparison is of whole text,
  // which also fixes the order of the keys.
  EXPECT_EQ(to_json_string(fallback),
            R"({"provider":"ollama","models":[{"id":"llama3.2","label":"Llama 3.2","context":131072,"source":"catalogue"},)"
            R"({"id":"mine","label":"mine","context":8192,"source":"custom"},)"
            R"({"id":"bare","label":"bare","context":null,"source":"custom"}],"failure":"bad_response"})");
  EXPECT_EQ(to_json_string(AiModelList{P::custom, {}, std::nullopt}), R"({"provider":"custom","models":[],"failure":null})");
}

}  // namespace
}  // namespace vorin
