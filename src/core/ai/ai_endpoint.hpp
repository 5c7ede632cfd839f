#pragma once
// A writer's own endpoint: its wire dialect, the request base made from the
// base URL it was saved with, and the URL of its answer requests.

#include <optional>
#include <string>
#include <string_view>

#include "base/json_form.hpp"

namespace vorin {

enum class AiEndpointFormat { openai_chat, anthropic_messages };

constexpr auto json_form(JsonFormOf<AiEndpointFormat>) {
  return json_enum<AiEndpointFormat>("openai_chat", "anthropic_messages");
}

// The saved endpoint as requests use it.
struct AiCustomEndpoint {
  std::string id;
  std::string base;  // the request base, from `endpoint_url`
  AiEndpointFormat format = AiEndpointFormat::openai_chat;
  bool is_local = false;  // its host is a loopback host
  bool operator==(const AiCustomEndpoint&) const = default;
};

// Exactly "openai_chat" or "anthropic_messages"; anything else is none.
std::optional<AiEndpointFormat> parse_endpoint_format(std::string_view text);

// The request base of a saved base URL: trailing "/" cut, then the API path
// the writer may have pasted along ("/v1/messages", "/chat/completions", ...)
// cut from its end; an OpenAI-style base without any path gets "/v1".
std::string endpoint_url(AiEndpointFormat format, std::string_view base_url);

// The answer request URL: base + "/v1/messages" or base + "/chat/completions".
std::string custom_chat_url(std::string_view base, AiEndpointFormat format);

// The first saved endpoint resolved for requests; none when its format text
// is not one of the two known words.
std::optional<AiCustomEndpoint> custom_endpoint_info(std::string_view id, std::string_view base_url,
                                                     std::string_view format_text);

}  // namespace vorin
