#pragma once
// Secrets in the desktop's credential store, reached over the freedesktop
// Secret Service through libsecret (glib, no GTK). An entry is named by two
// attributes, "service" and "account"; it goes to the default collection.
//
// Each call is one blocking exchange. A locked collection makes the store ask
// for an unlock prompt that nobody may answer, so every call gives up after
// `limit`. The secret's bytes never reach an error text.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

struct SecretServiceError {
  // "open" when the service could not be reached at all, otherwise the
  // operation asked for: "read", "write" or "delete".
  std::string operation;
  std::string message;  // the store's own description
  bool operator==(const SecretServiceError&) const = default;
};

inline constexpr std::chrono::milliseconds kSecretServiceLimit{20000};

// The stored secret, or none when the store holds no entry for the pair.
Result<std::optional<std::string>, SecretServiceError> secret_service_read(
    std::string_view service, std::string_view account, std::chrono::milliseconds limit = kSecretServiceLimit);

// Stores the secret, replacing an older one of the pair.
Result<void, SecretServiceError> secret_service_write(std::string_view service, std::string_view account,
                                                      std::string_view secret,
                                                      std::chrono::milliseconds limit = kSecretServiceLimit);

// Removes the pair's entry; an absent entry counts as removed.
Result<void, SecretServiceError> secret_service_delete(std::string_view service, std::string_view account,
                                                       std::chrono::milliseconds limit = kSecretServiceLimit);

}  // namespace vorin
