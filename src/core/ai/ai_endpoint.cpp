/*
 * Turns the address a user typed for a custom provider into a uniform base, to which the chat path
 * of its format is added. The two steps depend on each other: what endpoint_url cuts or keeps must
 * fit what custom_chat_url appends, or a path part would appear twice or be missing.
 */
#include "core/ai/ai_endpoint.hpp"

#include <array>
#include <span>

#include "core/ai/loopback_host.hpp"

namespace vorin {
namespace {

// Cuts the first of `suffixes` the path ends with; tells whether one was cut.
bool cut_first_suffix(std::string& path, std::span<const std::string_view> suffixes) {
  for (const std::string_view suffix : suffixes) {
    if (std::string_view(path).ends_with(suffix)) {
      path.resize(path.size() - suffix.size());
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<AiEndpointFormat> parse_endpoint_format(std::string_view text) {
  if (text == "openai_chat") return AiEndpointFormat::openai_chat;
  if (text == "anthropic_messages") return AiEndpointFormat::anthropic_messages;
  return std::nullopt;
}

std::string endpoint_url(AiEndpointFormat format, std::string_view base_url) {
  std::string_view base = base_url;
  while (base.ends_with('/')) base.remove_suffix(1);
  const std::size_t scheme = base.find("://");
  // Starts after the scheme's own slashes, so the next slash found begins the path. Without a
  // scheme the search starts at the beginning.
  const std::size_t host = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t slash = base.find('/', host);
  const std::string_view origin = base.substr(0, slash);
  std::string path(slash == std::string_view::npos ? std::string_view{} : base.substr(slash));
  if (format == AiEndpointFormat::anthropic_messages) {
    // The version part is cut as well, because the chat path adds it back: "/proxy/v1/messages" is
    // kept as "/proxy" and later becomes "/proxy/v1/messages" again.
    static constexpr std::array<std::string_view, 3> suffixes = {"/v1/messages", "/v1/models", "/v1"};
    cut_first_suffix(path, suffixes);
  } else {
    static constexpr std::array<std::string_view, 2> suffixes = {"/chat/completions", "/models"};
    // Here the version part stays in the base: "/v1/chat/completions" becomes "/v1". An address
    // with no path gets "/v1", while a path of another shape, such as "/api", is kept.
    if (!cut_first_suffix(path, suffixes) && path.empty()) path = "/v1";
  }
  return std::string(origin) + path;
}

std::string custom_chat_url(std::string_view base, AiEndpointFormat format) {
  // Expects a base made by endpoint_url for the same format, without a slash at its end.
  return std::string(base) + (format == AiEndpointFormat::anthropic_messages ? "/v1/messages" : "/chat/completions");
}

std::optional<AiCustomEndpoint> custom_endpoint_info(std::string_view id, std::string_view base_url,
                                                     std::string_view format_text) {
  const auto format = parse_endpoint_format(format_text);
  // An unknown format gives no endpoint at all instead of falling back to a default one.
  if (!format) return std::nullopt;
  return AiCustomEndpoint{std::string(id), endpoint_url(*format, base_url), *format, is_loopback_host(base_url)};
}

}  // namespace vorin
