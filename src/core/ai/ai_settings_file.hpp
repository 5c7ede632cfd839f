#pragma once
// `ai.json`: every per-user choice of the assistant that is not a secret (the
// chosen model, the local server, user-added models and the writer's own
// endpoint, consents per project, the ChatGPT account description, the
// OpenRouter route, the installation id). Keys and tokens never go here.
//
// There is no copy in memory: every operation loads the file again, and
// every change rewrites it whole. Callers hold the service's settings lock
// around a load or a load-change-save, since a load may write.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/json_form.hpp"
#include "core/ai/ai_log_warning.hpp"
#include "base/result.hpp"
#include "core/ai/ai_model_ref.hpp"
#include "core/ai/ai_openrouter_route.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_send.hpp"
#include "core/files/project_fs.hpp"
#include "platform/json/json_codec.hpp"

namespace vorin {

inline constexpr std::string_view kDefaultOllamaEndpoint = "http://127.0.0.1:11434";

// The signed-in ChatGPT account (no tokens).
struct ChatgptSaved {
  std::string client_id;
  std::optional<std::string> sub;
  std::optional<std::string> account;
  std::optional<bool> plan_usage;
  bool operator==(const ChatgptSaved&) const = default;
};

constexpr auto json_form(JsonFormOf<ChatgptSaved>) {
  return json_record("ChatgptSaved", json_field("client_id", &ChatgptSaved::client_id),
                     json_field("sub", &ChatgptSaved::sub), json_field("account", &ChatgptSaved::account),
                     json_field("plan_usage", &ChatgptSaved::plan_usage));
}

// The writer's own endpoint as saved. `format` stays text: an unknown word
// keeps the record readable but the endpoint unusable.
struct AiEndpoint {
  std::string id;  // 8 lower-case hexadecimal digits
  std::string name;
  std::string base_url;
  std::string format;
  nlohmann::json rest;  // other keys, written back after the four
  bool operator==(const AiEndpoint&) const = default;
};

constexpr auto json_form(JsonFormOf<AiEndpoint>) {
  return json_record("EndpointSaved", json_field("id", &AiEndpoint::id), json_field("name", &AiEndpoint::name),
                     json_field("base_url", &AiEndpoint::base_url), json_field("format", &AiEndpoint::format),
                     json_kept_keys(&AiEndpoint::rest));
}

// One project's kinds per provider; written in provider order, not in the
// byte order of the provider names.
struct AiProviderSends {
  std::map<AiProviderId, std::vector<AiSend>> by_provider;
  bool operator==(const AiProviderSends&) const = default;
};

template <>
struct JsonCodec<AiProviderSends> {
  static void write(JsonWriter& w, const AiProviderSends& sends) {
    w.begin_object();
    for (const auto& [provider, kinds] : sends.by_provider) {
      w.key(json_enum_text(provider));
      write_json(w, kinds);
    }
    w.end_object();
  }
  template <class S>
  static bool read(S& src, AiProviderSends& out) {
    return read_json_from(src, out.by_provider);
  }
};

struct AiFile {
  std::uint32_t v = 1;
  std::string host_id;
  std::optional<AiModelRef> model;
  std::string ollama_endpoint{kDefaultOllamaEndpoint};
  bool keep_fresh = false;
  std::vector<AiCustomModel> custom;
  // Project id to the providers allowed, in provider order.
  std::map<std::string, std::vector<AiProviderId>> consents;
  std::optional<ChatgptSaved> chatgpt;
  std::map<std::string, AiProviderSends> consent_sends;
  std::optional<AiOpenrouterRoute> openrouter;
  // The first is the endpoint of the `custom` provider.
  std::vector<AiEndpoint> endpoints;
  nlohmann::json rest;  // members this version does not know, carried over
  bool operator==(const AiFile&) const = default;
};

constexpr auto json_form(JsonFormOf<AiFile>) {
  return json_record(
      "AiFile", json_field("v", &AiFile::v).or_default(), json_field("host_id", &AiFile::host_id).or_default(),
      json_field("model", &AiFile::model), json_field("ollama_endpoint", &AiFile::ollama_endpoint).or_default(),
      json_field("keep_fresh", &AiFile::keep_fresh).or_default(), json_field("custom", &AiFile::custom).or_default(),
      json_field("consents", &AiFile::consents).or_default(), json_field("chatgpt", &AiFile::chatgpt),
      json_field("consent_sends", &AiFile::consent_sends).omit_when_empty(),
      json_field("openrouter", &AiFile::openrouter).omit_when_absent(),
      json_field("endpoints", &AiFile::endpoints).omit_when_empty(), json_kept_keys(&AiFile::rest));
}

// The first saved endpoint, the one the `custom` provider uses.
const AiEndpoint* saved_endpoint(const AiFile& settings);

// folder/ai.json
std::filesystem::path ai_settings_path(const std::filesystem::path& folder);

// The tolerant reader: a damaged list element or record member costs only
// itself; only a wrong top-level shape makes the text unreadable (none).
std::optional<AiFile> ai_settings_parse(std::string_view text);

// The exact bytes written: pretty JSON, two-space indent, one final line feed.
std::string write_ai_settings(const AiFile& settings);

// Loads the file, creating it with the defaults and a fresh installation id
// when missing, moving an unreadable one aside ("ai.json.bad-<seconds>") and
// starting fresh, and repairing a missing or malformed installation id.
Result<AiFile> load_ai_settings(ProjectFs& fs, const std::filesystem::path& folder);

// Creates the folder, then replaces ai.json atomically.
Status ai_settings_save(ProjectFs& fs, const std::filesystem::path& folder, const AiFile& settings);

// n bytes from the operating system's random source as 2n lower-case
// hexadecimal digits.
std::string bytes_to_text(std::size_t count);

}  // namespace vorin
