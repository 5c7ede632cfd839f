#pragma once
// Suggesting names for a relative of a character, following the naming
// customs of the family's culture: shared, paternal or double family names,
// readings, generation syllables and birth-order names shared by siblings,
// and patronyms with or without the particles of a nasab.

#include <cstdint>

#include "base/result.hpp"
#include "core/families/family_records.hpp"
#include "core/families/family_rules.hpp"
#include "core/names/names_records.hpp"

namespace vorin {

// Up to `count` suggestions; the random state starts at the request's seed,
// or at `now` without one. Refusals are `invalid`; customs that cannot be
// applied are notes, not errors.
Result<FamilySuggestion> family_suggest(const NamesData& data, const RulesData& rules, const FamilyRequest& request,
                                        std::uint64_t now);

// The first two morae of a kana reading (a kana and the small kana after
// it), or nothing when the reading is shorter.
std::optional<std::string> reading_prefix(std::string_view reading);

}  // namespace vorin
