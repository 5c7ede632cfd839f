/*
 * Reads the data profile's name through a lookup function, so a caller can pass another source
 * than the process environment.
 */
#include "core/app/profile.hpp"

#include <cstdlib>

namespace vorin {

EnvLookup process_env() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied, because a later setenv or putenv may change the text that getenv points to.
    return std::string(value);
  };
}

bool is_valid_profile_name(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> profile_from_env(const EnvLookup& env) {
  auto value = env("VORIN_PROFILE");
  // A malformed name counts as no profile, without an error.
  if (!value || !is_valid_profile_name(*value)) return std::nullopt;
  return value;
}

std::optional<std::string> profile_from_env() { return profile_from_env(process_env()); }

}  // namespace vorin
