#pragma once
// Patronyms: the father's given name a relative's patronym is made from, and
// the patronym itself, with or without the particles of a nasab.

#include <optional>
#include <set>
#include <string>

#include "core/families/family_customs.hpp"
#include "core/families/family_records.hpp"

namespace vorin {

// The name a patronym carries, without a leading nasab particle.
std::string carried_name(const NamePart& patronym, bool has_particles);

// The father's given name a sibling's or a child's patronym is made from, when
// the customs make patronyms; a missing father is noted. `culture_has_nasab`
// says whether the person's own patronym may start with a particle.
std::optional<NamePart> fathers_given_name(const FamilyRequest& request, const FamilyCustoms& customs,
                                           bool culture_has_nasab, const GeneratedName* father_side,
                                           std::set<FamilyNote>& notes);

// The patronym of a name of `gender` made from the father's given name.
NamePart patronym_from(const NamePart& fathers_given, const FamilyCustoms& customs, NameGender gender);

}  // namespace vorin
