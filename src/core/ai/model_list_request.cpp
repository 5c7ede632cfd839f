/*
 * Builds the GET requests for model lists and for two OpenRouter lookups; it sends nothing itself.
 * Each provider gets its own path and its own way of carrying the key, while a custom endpoint's
 * authentication headers are added by a shared helper. The two OpenRouter lookups take no key and
 * carry only the title header.
 */
#include "core/ai/model_list_request.hpp"

#include <cstdlib>

#include "base/log_line.hpp"
#include "core/ai/ai_request.hpp"
#include "core/text/percent_encode.hpp"

namespace vorin {
namespace {

constexpr std::string_view app_title = "Vorin";

std::string bearer(std::string_view key) { return "Bearer " + std::string(key); }

AiHttpRequest get(std::string url) {
  AiHttpRequest request;
  request.url = std::move(url);
  return request;
}

}  // namespace

// The path is appended to the base as it stands, so the base must not end in a slash. The Messages
// format adds its own "/v1", while for the other formats a version part has to be in the base
// already: one ending in "/v1" gives "/v1/models".
std::string custom_models_url(AiEndpointFormat format, std::string_view base) {
  return std::string(base) + (format == AiEndpointFormat::anthropic_messages ? "/v1/models?limit=1000" : "/models");
}

AiHttpRequest model_list_request(AiProviderId provider, const AiProviderOrigins& origins, std::string_view key,
                                 std::string_view ollama_endpoint, const std::optional<AiCustomEndpoint>& endpoint) {
  switch (provider) {
    case AiProviderId::anthropic: {
      AiHttpRequest request = get(origins.anthropic + "/v1/models");
      request.headers = {{"x-api-key", std::string(key)}, {"anthropic-version", std::string(anthropic_version)}};
      return request;
    }
    case AiProviderId::openai:
    case AiProviderId::chatgpt: {
      AiHttpRequest request = get(origins.openai + "/v1/models");
      request.headers = {{"authorization", bearer(key)}};
      return request;
    }
    case AiProviderId::gemini: {
      AiHttpRequest request = get(origins.gemini + "/v1beta/models?pageSize=1000");
      request.headers = {{"x-goog-api-key", std::string(key)}};
      return request;
    }
    case AiProviderId::openrouter: {
      AiHttpRequest request = get(origins.openrouter + "/api/v1/models");
      request.headers = {{"authorization", bearer(key)}, {"x-title", std::string(app_title)}};
      return request;
    }
    // The key is ignored here, and the request goes out without any headers.
    case AiProviderId::ollama:
      return get(std::string(ollama_endpoint) + "/api/tags");
    case AiProviderId::custom:
      break;
  }
  // Only the custom provider gets this far. A missing endpoint is a mistake in the calling code
  // and not a user error, so the program stops instead of reading an empty optional.
  if (!endpoint) {
    log_line("ai: the caller checked an endpoint is saved");
    std::abort();
  }
  AiHttpRequest request = get(custom_models_url(endpoint->format, endpoint->base));
  if (endpoint->format == AiEndpointFormat::anthropic_messages) {
    request.headers.emplace_back("anthropic-version", anthropic_version);
  }
  custom_auth_headers(request, endpoint->format, key);
  return request;
}

AiHttpRequest openrouter_zdr_request(const AiProviderOrigins& origins) {
  AiHttpRequest request = get(origins.openrouter + "/api/v1/endpoints/zdr");
  request.headers = {{"x-title", std::string(app_title)}};
  return request;
}

AiHttpRequest openrouter_endpoints_request(const AiProviderOrigins& origins, std::string_view model) {
  std::string path;
  // Encodes the parts between slashes one by one, because encoding the whole id would also encode
  // the slashes that separate path segments. For "a/b" the first round adds "a" and the slash, the
  // second takes the rest, "b", and ends. An id without a slash is done in one round.
  for (std::size_t start = 0;;) {
    const std::size_t slash = model.find('/', start);
    path += percent_encode_component(model.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) break;
    path += '/';
    start = slash + 1;
  }
  AiHttpRequest request = get(origins.openrouter + "/api/v1/models/" + path + "/endpoints");
  request.headers = {{"x-title", std::string(app_title)}};
  return request;
}

}  // namespace vorin
