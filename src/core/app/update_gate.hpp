#pragma once
// Whether self-update is offered at all, decided once at start.

#include <optional>
#include <string_view>

#include "core/app/profile.hpp"

namespace vorin {

enum class DisabledReason { Profile, Debug, Platform };

std::string_view disabled_reason_text(DisabledReason reason);

// "profile" when VORIN_PROFILE is present (whatever its value), else "platform": this
// program does not update itself on Linux.
std::optional<DisabledReason> update_disabled_reason(const EnvLookup& env);

}  // namespace vorin
