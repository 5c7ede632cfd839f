#pragma once
// The small checks around the AI settings: provider names, the credential
// store account of a provider, the values a writer types (an endpoint's
// display name and base URL, the local server's address), origins, and
// whether a provider sends text off this machine. Their messages reach the
// window as the settings command's error text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_provider_id.hpp"
#include "core/ai/ai_settings_file.hpp"

namespace vorin {

// "anthropic", "openai", ... "custom".
std::string_view provider_name(AiProviderId provider);

// "invalid", "busy" or "io" for errors of those kinds, "error" for any other.
std::string_view error_kind_word(const AppError& error);

// The store account of a provider's key: its name for the four key
// providers; "custom:" and the first saved endpoint's id for `custom` (none
// without an endpoint); none for `chatgpt` and `ollama`, which take no key.
std::optional<std::string> key_account_name(AiProviderId provider, const AiFile& settings);

// The trimmed name, or invalid "the name is 1–40 characters with no control
// or format characters".
Result<std::string> check_display_name(std::string_view text);

// The normalised base URL without trailing "/", or invalid "the base URL must
// be http(s)://host[:port][/path] with no query, fragment or user name".
Result<std::string> check_base_url(std::string_view text);

// "scheme://host[:port]" (a default port dropped), or invalid "the endpoint
// must be http(s)://host[:port]": the check of a new local server address.
Result<std::string> normalize_endpoint_url(std::string_view text);

// Scheme, host and port (explicit, else the scheme's default) of a URL.
struct UrlOrigin {
  std::string scheme;
  std::string host;
  std::uint16_t port = 0;
  bool operator==(const UrlOrigin&) const = default;
};

// None when the text does not parse, has no host or no known port.
std::optional<UrlOrigin> url_origin(std::string_view text);

// Whether using the provider sends text off this machine: `ollama` unless
// its address is a loopback host; `custom` without an endpoint, or with one
// whose base URL is not on a loopback host; every other provider always.
// Such a provider needs consent.
bool provider_is_cloud(AiProviderId provider, const AiFile& settings);

// Removes the provider from the project's consent list and kinds map,
// dropping the project's entries left empty.
void drop_project_consent(AiFile& settings, const std::string& project_id, AiProviderId provider);

// Removes the provider from every project's consent list and kinds map,
// dropping lists and maps left empty.
void revoke_provider_consents(AiFile& settings, AiProviderId provider);

}  // namespace vorin
