/*
 * Names the reason why self-update is off: one comes back in either case, and a set profile takes
 * precedence over the platform.
 */
#include "core/app/update_gate.hpp"

namespace vorin {

std::string_view disabled_reason_text(DisabledReason reason) {
  switch (reason) {
    case DisabledReason::Profile: return "profile";
    case DisabledReason::Debug: return "debug";
    case DisabledReason::Platform: return "platform";
  }
  return "platform";
}

std::optional<DisabledReason> update_disabled_reason(const EnvLookup& env) {
  if (env("VORIN_PROFILE").has_value()) return DisabledReason::Profile;
  return DisabledReason::Platform;
}

}  // namespace vorin
