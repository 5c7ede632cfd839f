#pragma once
// The optional data profile (VORIN_PROFILE), read afresh by every caller.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorin {

// Looks up an environment variable; nothing when it is unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The process environment.
EnvLookup process_env();

// 1 to 32 bytes, each an ASCII letter, digit or "-".
bool is_valid_profile_name(std::string_view name);

// The valid profile name, or nothing (missing, empty, too long or holding another byte).
std::optional<std::string> profile_from_env(const EnvLookup& env);
std::optional<std::string> profile_from_env();

}  // namespace vorin
