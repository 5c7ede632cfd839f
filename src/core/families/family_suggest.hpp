#pragma once
// Suggesting names for a relative of a character, following the naming
// customs of the family's culture: shared, paternal or double family names,
// readings, generation syllables and birth-order names shared by siblings,
// and patronyms with or without the particles of a nasab.

#include <cstdint>

#include "base/result.hpp"
#include "core/families/family_readings.hpp"
#include "core/families/family_records.hpp"
#include "core/families/family_rules.hpp"
#include "core/names/names_records.hpp"

namespace vorin {

// Up to `count` suggestions; the random state starts at the request's seed,
// or at `now` without one. Refusals are `invalid`; customs that cannot be
// applied are notes, not errors.
Result<FamilySuggestion> family_suggest_from(const NamesData& data, const RulesData& rules,
                                             const FamilyRequest& request, std::uint64_t now);

// The same from the carried names data and naming rules, at the present time.
Result<FamilySuggestion> family_suggest(const FamilyRequest& request);

}  // namespace vorin
