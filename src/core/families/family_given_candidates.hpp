#pragma once
// The given names a relative's name is drawn from: the culture's list for
// the wanted gender, less the names the family already uses, narrowed for a
// sibling or a child by birth order, a shared reading and a generation
// syllable. A custom that finds no name is noted and narrows nothing.

#include <set>
#include <string>
#include <vector>

#include "core/families/family_customs.hpp"
#include "core/families/family_records.hpp"
#include "core/families/family_rules.hpp"
#include "core/names/names_records.hpp"

namespace vorin {

// The first given names of the person and of each relative.
std::vector<std::string> taken_given_names(const FamilyRequest& request);

std::vector<const Name*> given_candidates(const NamesData& data, const Culture& culture, const CultureRules& rules,
                                          const FamilyRequest& request, const FamilyCustoms& customs,
                                          NamePartKind given_kind, const std::vector<std::string>& taken,
                                          std::set<FamilyNote>& notes);

}  // namespace vorin
