/*
 * Holds the rules around the key store that need no store: how its service name and errors are
 * worded and which keys are acceptable.
 */
#include "core/ai/key_store.hpp"

#include "base/utf8.hpp"
#include "core/app/app_identity.hpp"
#include "platform/unicode/char_properties.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

AppError keychain_error(std::string_view operation, std::string_view failure) {
  std::string message = "the system keychain ";
  message += operation;
  message += " failed: ";
  message += failure;
  return AppError::io("keychain", OsError::custom(std::move(message)));
}

std::string keychain_service_name(std::string_view app_identifier, const std::optional<std::string>& profile) {
  std::string name = "vorin-ai";
  // Another identifier such as "a.b.notes" with profile "work" gives "vorin-ai-notes-work";
  // "a.b.vorin" gives "vorin-ai-other".
  if (app_identifier != kAppIdentifier) {
    const std::size_t dot = app_identifier.rfind('.');
    std::string_view last = dot == std::string_view::npos ? app_identifier : app_identifier.substr(dot + 1);
    if (last.empty() || last == "vorin") last = "other";
    name += "-";
    name += last;
  }
  if (profile) name += "-" + *profile;
  return name;
}

std::size_t provider_key_limit(AiProviderId provider) { return provider == AiProviderId::custom ? 1280 : 512; }

Result<std::string> checked_provider_key(AiProviderId provider, std::string_view key) {
  const std::size_t limit = provider_key_limit(provider);
  const std::string_view trimmed = trim_white_space(key);
  // Valid UTF-8 is established before the loop, which relies on each decoding step moving forward.
  bool fits = !trimmed.empty() && is_valid_utf8(trimmed);
  std::size_t count = 0;
  for (std::size_t pos = 0; fits && pos < trimmed.size(); ++count) {
    char32_t c = 0;
    pos += decode_utf8(trimmed, pos, c);
    // The count is of the characters before this one, so at a limit of 512 the 513th sees 512 and
    // fails.
    fits = count < limit && !is_white_space(c) && c >= 0x20 && !(c >= 0x7f && c <= 0x9f);
  }
  if (!fits) return AppError::invalid("a key is one word of at most " + std::to_string(limit) + " characters");
  return std::string(trimmed);
}

}  // namespace vorin
