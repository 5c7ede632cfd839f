/*
 * Turns a provider's reply into models by reading each entry with that provider's field names,
 * dropping those that cannot chat and filling a missing context size from the catalogue. Merging
 * is a separate step that takes the parse result, failure included: on failure it falls back to
 * the catalogue's models and records why. The writer's own models are then appended where the list
 * does not have them yet.
 */
#include "core/ai/model_list.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.hpp"
#include "core/ai/model_catalogue.hpp"
#include "core/ai/reply_fields.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

// These are looked for anywhere in the id, so a short word here drops each model whose id happens
// to contain it.
constexpr std::array<std::string_view, 13> openai_not_chat = {
    "embedding", "tts",  "whisper", "dall-e", "moderation", "transcribe", "realtime",
    "audio",     "image", "search", "davinci", "babbage",   "sora"};
constexpr std::array<std::string_view, 5> custom_not_chat = {"embed", "rerank", "whisper", "tts", "moderation"};
// The order is the precedence: the first key that holds a count decides, and later ones are not
// read.
constexpr std::array<std::string_view, 5> custom_context_keys = {"context_length", "context_window", "max_model_len",
                                                                 "max_context_length", "max_input_tokens"};
constexpr std::size_t custom_id_limit = 200;  // characters

bool contains_any(std::string_view text, auto&& needles) {
  return std::any_of(std::begin(needles), std::end(needles),
                     [&](std::string_view needle) { return text.find(needle) != std::string_view::npos; });
}

// Changes only the bytes of A to Z. The bytes of multi-byte UTF-8 characters lie above that range,
// so the text stays as valid as it was.
std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A custom endpoint's id is refused when blank, longer than 200 characters,
// or holding a C0 or C1 control character.
bool is_unusable_custom_id(std::string_view id) {
  if (trim_white_space(id).empty()) return true;
  std::size_t characters = 0;
  // Counts characters, not bytes, so an id of 200 two-byte letters, 400 bytes long, is still
  // within the limit.
  for (std::size_t pos = 0; pos < id.size(); ++characters) {
    char32_t c = 0;
    const std::size_t length = decode_utf8(id, pos, c);
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return true;
    // A decoded length of 0 still moves on by one byte, so the loop ends on any input.
    pos += length == 0 ? 1 : length;
  }
  return characters > custom_id_limit;
}

// The first of the context keys holding a whole number; a 0 there means the
// endpoint does not know.
std::optional<std::uint32_t> custom_context(const json& entry) {
  for (const std::string_view key : custom_context_keys) {
    // A 0 ends the search as well: with "context_length" 0 and "max_model_len" 8192 the result is
    // none, not 8192.
    if (const auto count = reply_count(entry, key)) return *count == 0 ? std::nullopt : count;
  }
  return std::nullopt;
}

std::string label_of(const json& entry, std::string_view key, std::string_view id) {
  return std::string(reply_non_empty_text(entry, key).value_or(id));
}

// One entry of the reply as a model, or none when it is left out.
std::optional<AiModel> model_of_entry(AiProviderId provider, const json& entry) {
  using P = AiProviderId;
  std::string_view id_key = "id";
  if (provider == P::gemini || provider == P::ollama) id_key = "name";
  if (provider == P::chatgpt) id_key = "slug";
  std::string_view id = reply_text(entry, id_key).value_or("");
  if (provider == P::gemini && id.starts_with("models/")) id.remove_prefix(7);
  // Covers a missing key, a value that is empty, and a Gemini name that was nothing but the
  // "models/" prefix.
  if (id.empty()) return std::nullopt;

  // The view `id` points into the reply, so the model gets its own copies. The label starts as the
  // id, for providers whose entries give no better one.
  AiModel model{std::string(id), std::string(id), std::nullopt, AiModelSource::provider};
  switch (provider) {
    case P::anthropic:
      model.label = label_of(entry, "display_name", id);
      model.context = reply_count(entry, "max_input_tokens");
      break;
    case P::openai:
      if (contains_any(id, openai_not_chat)) return std::nullopt;
      break;
    case P::gemini:
      if (!reply_array_holds(entry, "supportedGenerationMethods", "generateContent")) return std::nullopt;
      model.label = label_of(entry, "displayName", id);
      model.context = reply_count(entry, "inputTokenLimit");
      break;
    case P::openrouter:
      model.label = label_of(entry, "name", id);
      model.context = reply_count(entry, "context_length");
      break;
    case P::chatgpt:
      // An entry without "visibility" is left out too, because an empty optional is unequal to
      // "list".
      if (reply_text(entry, "visibility") != "list") return std::nullopt;
      model.label = label_of(entry, "display_name", id);
      model.context = reply_count(entry, "context_window");
      break;
    case P::ollama:
      break;
    case P::custom:
      // Lower case is used only for this search, since endpoints spell ids as they like; the model
      // keeps the id exactly as given, which requests need.
      if (is_unusable_custom_id(id) || contains_any(ascii_lower(id), custom_not_chat)) return std::nullopt;
      model.label = std::string(reply_non_empty_text(entry, "name")
                                    .value_or(reply_non_empty_text(entry, "display_name").value_or(id)));
      model.context = custom_context(entry);
      break;
  }
  // The provider's own number wins and the catalogue only fills a gap. If neither knows, the
  // context stays empty.
  if (!model.context) {
    if (const CatRow* row = catalogue_row(provider, model.id)) model.context = row->context;
  }
  return model;
}

}  // namespace

AiResult<std::vector<AiModel>> parse_model_list(AiProviderId provider, const nlohmann::json& reply) {
  using P = AiProviderId;
  const bool under_models = provider == P::gemini || provider == P::chatgpt || provider == P::ollama;
  const json* list = reply_array(reply, under_models ? "models" : "data");
  if (list == nullptr) return ai_error(AiFailure::bad_response, "unexpected model list");
  std::vector<AiModel> models;
  for (const json& entry : *list) {
    // The cap counts models kept, not entries read, so entries that were left out do not use it
    // up.
    if (provider == P::custom && models.size() == custom_model_list_cap) break;
    if (auto model = model_of_entry(provider, entry)) models.push_back(std::move(*model));
  }
  if (provider == P::openai) {
    std::stable_sort(models.begin(), models.end(), [](const AiModel& a, const AiModel& b) { return a.id < b.id; });
  }
  return models;
}

AiModelList merge_model_list(AiProviderId provider, const AiResult<std::vector<AiModel>>& parsed,
                             const std::vector<AiCustomModel>& custom_models) {
  AiModelList list{provider, {}, std::nullopt};
  // A live list that was read but holds no models stays empty; the catalogue steps in only when
  // there was a failure.
  if (parsed) {
    list.models = *parsed;
  } else {
    list.models = catalogue_models(provider);
    list.failure = parsed.error().failure;
  }
  for (const AiCustomModel& custom : custom_models) {
    if (custom.provider != provider) continue;
    // The search covers the models appended in earlier rounds as well, so a writer's model entered
    // twice appears once. Ids must match exactly, case included.
    const bool listed = std::any_of(list.models.begin(), list.models.end(),
                                    [&](const AiModel& model) { return model.id == custom.id; });
    if (!listed) list.models.push_back({custom.id, custom.id, custom.context, AiModelSource::custom});
  }
  return list;
}

}  // namespace vorin
