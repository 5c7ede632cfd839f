/*
 * Reduces OpenRouter's host listings to distinct host names. Both parsers cut the host from the
 * tag in the same way, so the retention set from one can be matched against the endpoints read by
 * the other.
 */
#include "core/ai/openrouter_hosts.hpp"

#include "core/ai/reply_fields.hpp"

namespace vorin {
namespace {

using json = nlohmann::json;

// The host of an entry's tag; empty when it has none.
std::string_view tag_host(const json& entry) {
  const std::string_view tag = reply_text(entry, "tag").value_or("");
  // A tag without "/" is kept whole, since substr then gets npos as its length.
  return tag.substr(0, tag.find('/'));
}

}  // namespace

AiResult<std::vector<AiOpenrouterHost>> parse_openrouter_endpoints(const nlohmann::json& reply,
                                                                          const std::optional<ZdrHostSet>& zdr) {
  const json* data = reply_member(reply, "data");
  const json* endpoints = data == nullptr ? nullptr : reply_array(*data, "endpoints");
  if (endpoints == nullptr) return ai_error(AiFailure::bad_response, "unexpected host list");
  std::vector<AiOpenrouterHost> hosts;
  ZdrHostSet seen;
  for (const json& entry : *endpoints) {
    const std::string_view host = tag_host(entry);
    // Variants such as "deepinfra/fp8" and "deepinfra/bf16" collapse into one host, and the first
    // one supplies the display name.
    if (host.empty() || !seen.emplace(host).second) continue;
    hosts.push_back({std::string(host), std::string(reply_non_empty_text(entry, "provider_name").value_or(host)),
                     zdr.has_value() && zdr->contains(host)});
  }
  return hosts;
}

std::optional<ZdrHostSet> zdr_hosts(const nlohmann::json& reply, std::string_view model) {
  const json* data = reply_array(reply, "data");
  if (data == nullptr) return std::nullopt;
  ZdrHostSet hosts;
  for (const json& entry : *data) {
    if (reply_text(entry, "model_id") != model) continue;
    if (const std::string_view host = tag_host(entry); !host.empty()) hosts.emplace(host);
  }
  // An empty set means the list was read and names no host for this model, unlike the nullopt
  // above.
  return hosts;
}

}  // namespace vorin
