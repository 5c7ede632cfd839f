#pragma once
// KeyStore: where the providers' API keys and account tokens live, the
// desktop's credential store, one service name per profile and one account
// per secret. No secret ever appears in a log line, an error or a reply.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/ai/ai_provider_id.hpp"

namespace vorin {

class KeyStore {
 public:
  virtual ~KeyStore() = default;
  // The service name the store was made with.
  virtual const std::string& keychain_service() const = 0;
  // The stored secret, or none when the store has no entry for the account.
  virtual Result<std::optional<std::string>> keychain_read(std::string_view account) = 0;
  // Stores the secret, replacing an older one.
  virtual Status keychain_write(std::string_view account, std::string_view secret) = 0;
  // Removes the entry; an absent entry counts as removed.
  virtual Status keychain_delete(std::string_view account) = 0;
};

// The io error of a store failure: path "keychain", message "the system
// keychain {operation} failed: {failure}". `operation` is "open", "read",
// "write" or "delete".
AppError keychain_error(std::string_view operation, std::string_view failure);

// "vorin-ai" for the application's own identifier; otherwise "vorin-ai-" and
// the identifier after its last "." ("other" when that is empty or "vorin");
// with a profile, "-" and its name after that.
std::string keychain_service_name(std::string_view app_identifier, const std::optional<std::string>& profile);

// 1280 characters for `custom`, 512 for the others.
std::size_t provider_key_limit(AiProviderId provider);

// The key trimmed of white space at both ends, or invalid "a key is one word
// of at most {limit} characters" when it is empty, longer than the limit or
// holds white space or a control character.
Result<std::string> checked_provider_key(AiProviderId provider, std::string_view key);

}  // namespace vorin
