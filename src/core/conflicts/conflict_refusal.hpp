#pragma once
// The refusals of the conflict comparison and resolution: their fixed texts, and
// the reason the front end is told for any error of a choice.

#include <optional>
#include <string>
#include <string_view>

#include "base/app_error.hpp"
#include "base/result.hpp"
#include "core/conflicts/conflict_compare_records.hpp"

namespace vorin {

struct ProjectState;

inline constexpr std::string_view kThisComparison = "this comparison";
inline constexpr std::string_view kNoSafePlace = "the copy has no safe place to write";
inline constexpr std::string_view kWaitingForSync = "the folder file is waiting for Sync";
inline constexpr std::string_view kNeedsAnotherTry = "the binder needs another try";

// `conflict` "this comparison": what the choice relied on changed.
AppError stale_comparison();
// `invalid` "the copy has no safe place to write".
AppError no_safe_place();

// no_project -> wrong_open; not_found and conflict -> stale; invalid "the copy has no
// safe place to write" -> unsafe_target; other invalid and format -> invalid; the
// wait for the first sync -> deferred; everything else -> retry.
RefusalReason refusal_reason_of(const AppError& error);

// Passes while the project is open and, when `instance` is given, it is the open's
// own instance string; `no_project` otherwise.
Status check_project_instance(const ProjectState& state, const std::optional<std::string>& instance);

}  // namespace vorin
