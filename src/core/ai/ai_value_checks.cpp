/*
 * Checks and normalises values that go into the assistant's settings, and answers questions about
 * providers from them. The text checks trim first, then either return the cleaned value or an
 * invalid error with one fixed message per kind of value. The URL functions share small predicates
 * on a parsed Url, but differ in what they accept: a base URL may have a path, an endpoint may
 * not. The consent functions change the settings object in place and leave saving to the caller.
 */
#include "core/ai/ai_value_checks.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "base/utf8.hpp"
#include "core/ai/loopback_host.hpp"
#include "platform/url/url.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

namespace {

constexpr std::string_view kNameMessage = "the name is 1–40 characters with no control or format characters";
constexpr std::string_view kBaseUrlMessage =
    "the base URL must be http(s)://host[:port][/path] with no query, fragment or user name";
constexpr std::string_view kEndpointMessage = "the endpoint must be http(s)://host[:port]";
constexpr std::size_t kMaxNameChars = 40;
// Both limits count decoded characters, not bytes.
constexpr std::size_t kMaxBaseUrlChars = 2048;

// The format characters (general category Cf) a display name may not hold.
constexpr std::array<std::pair<char32_t, char32_t>, 21> kFormatRanges{{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// Both ends of a range belong to it: 0x200D is refused because it lies within 0x200B to 0x200F.
bool is_listed_format(char32_t c) {
  return std::any_of(kFormatRanges.begin(), kFormatRanges.end(),
                     [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// An undecodable byte counts as one character, which also keeps the loop moving. "aé" is three
// bytes and counts 2.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    char32_t c = 0;
    const std::size_t len = decode_utf8(text, pos, c);
    pos += len == 0 ? 1 : len;
  }
  return count;
}

bool is_web_scheme(const Url& url) { return url.scheme == "http" || url.scheme == "https"; }

bool has_user_query_or_fragment(const Url& url) {
  return !url.username.empty() || !url.password.empty() || url.query || url.fragment;
}

bool has_host(const Url& url) { return url.host && !url.host->text.empty(); }

}  // namespace

std::string_view provider_name(AiProviderId provider) { return json_enum_text(provider); }

std::string_view error_kind_word(const AppError& error) {
  switch (error.kind()) {
    case ErrorKind::Invalid: return "invalid";
    case ErrorKind::Busy: return "busy";
    case ErrorKind::Io: return "io";
    default: return "error";
  }
}

// None means there is no key account to use: two providers have none at all, and the custom one
// has none until an endpoint is saved. A custom account includes the endpoint's id, so keys of
// different endpoints do not share a name.
std::optional<std::string> key_account_name(AiProviderId provider, const AiFile& settings) {
  switch (provider) {
    case AiProviderId::chatgpt:
    case AiProviderId::ollama: return std::nullopt;
    case AiProviderId::custom: {
      const AiEndpoint* endpoint = saved_endpoint(settings);
      if (endpoint == nullptr) return std::nullopt;
      return "custom:" + endpoint->id;
    }
    default: return std::string(provider_name(provider));
  }
}

Result<std::string> check_display_name(std::string_view text) {
  const std::string_view name = trim_white_space(text);
  // Validity is checked before the loop below, which advances by the decoded length alone and
  // would stand still on a byte that cannot be decoded.
  bool ok = !name.empty() && is_valid_utf8(name) && char_count(name) <= kMaxNameChars;
  for (std::size_t pos = 0; ok && pos < name.size();) {
    char32_t c = 0;
    pos += decode_utf8(name, pos, c);
    ok = !is_control(c) && !is_listed_format(c);
  }
  if (!ok) return AppError::invalid(std::string(kNameMessage));
  return std::string(name);
}

Result<std::string> check_base_url(std::string_view text) {
  const auto refused = [] { return AppError::invalid(std::string(kBaseUrlMessage)); };
  const std::string_view trimmed = trim_white_space(text);
  // The raw text is searched as well as the parsed URL, so these characters are refused wherever
  // they stand, even an "@" inside the path.
  if (trimmed.empty() || char_count(trimmed) > kMaxBaseUrlChars ||
      trimmed.find_first_of("@?#") != std::string_view::npos) {
    return refused();
  }
  const auto url = parse_url(trimmed);
  if (!url || !is_web_scheme(*url) || has_user_query_or_fragment(*url) || !has_host(*url)) return refused();
  std::string normalised = url_serialize(*url);
  while (normalised.ends_with('/')) normalised.pop_back();
  // Measured again because serialising can lengthen the text, for instance by percent-encoding.
  if (char_count(normalised) > kMaxBaseUrlChars) return refused();
  return normalised;
}

Result<std::string> normalize_endpoint_url(std::string_view text) {
  const auto refused = [] { return AppError::invalid(std::string(kEndpointMessage)); };
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.find('@') != std::string_view::npos) return refused();
  const auto url = parse_url(trimmed);
  if (!url || !is_web_scheme(*url) || has_user_query_or_fragment(*url) || !has_host(*url)) return refused();
  const std::string path = url_path_text(*url);
  // A lone "/" is accepted because it is just the root, and it is left out of the result, which is
  // rebuilt from scheme, host and port.
  if (!path.empty() && path != "/") return refused();
  std::string out = url->scheme + "://" + url->host->text;
  if (url->port) out += ":" + std::to_string(*url->port);
  return out;
}

std::optional<UrlOrigin> url_origin(std::string_view text) {
  const auto url = parse_url(text);
  if (!url || !has_host(*url)) return std::nullopt;
  const auto port = url->port ? url->port : default_port(url->scheme);
  if (!port) return std::nullopt;
  return UrlOrigin{url->scheme, url->host->text, *port};
}

// The answer depends on the address for two providers: a loopback host makes them local. A custom
// provider with no saved endpoint counts as cloud, so the unknown case falls on the stricter side.
bool provider_is_cloud(AiProviderId provider, const AiFile& settings) {
  switch (provider) {
    case AiProviderId::ollama: return !is_loopback_host(settings.ollama_endpoint);
    case AiProviderId::custom: {
      const AiEndpoint* endpoint = saved_endpoint(settings);
      return endpoint == nullptr || !is_loopback_host(endpoint->base_url);
    }
    default: return true;
  }
}

// Consent is held in two maps that are cleaned separately, since a project may appear in only one
// of them. An entry left without providers is removed, so no empty records remain.
void drop_project_consent(AiFile& settings, const std::string& project_id, AiProviderId provider) {
  if (auto found = settings.consents.find(project_id); found != settings.consents.end()) {
    std::erase(found->second, provider);
    if (found->second.empty()) settings.consents.erase(found);
  }
  if (auto found = settings.consent_sends.find(project_id); found != settings.consent_sends.end()) {
    found->second.by_provider.erase(provider);
    if (found->second.by_provider.empty()) settings.consent_sends.erase(found);
  }
}

void revoke_provider_consents(AiFile& settings, AiProviderId provider) {
  // The ids are copied out first because drop_project_consent may erase map entries, which would
  // invalidate an iterator still walking the map. The set also makes a project found in both maps
  // come up once.
  std::set<std::string> projects;
  for (const auto& entry : settings.consents) projects.insert(entry.first);
  for (const auto& entry : settings.consent_sends) projects.insert(entry.first);
  for (const auto& project : projects) drop_project_consent(settings, project, provider);
}

}  // namespace vorin
