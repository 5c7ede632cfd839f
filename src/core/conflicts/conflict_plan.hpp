#pragma once
// Planning a conflict resolution: the text the target shall hold, checked by its
// kind before anything is written. Writes nothing.

#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/conflicts/conflict_compare.hpp"

namespace vorin {

// None for `mine` (nothing to write); else the text, or the refusal.
Result<std::optional<std::string>> plan_resolution(const ConflictCase& conflict, const ProjectState& state,
                                                   const Resolution& resolution);

}  // namespace vorin
