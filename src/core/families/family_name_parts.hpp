#pragma once
// Looking up the parts of a generated name, and the relatives of a request
// by their role.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/families/family_records.hpp"
#include "core/names/generated_name.hpp"

namespace vorin {

using NameParts = std::vector<NamePart>;

NameParts family_parts(const GeneratedName& name);
std::optional<NamePart> first_given_part(const GeneratedName& name);
std::optional<NamePart> patronym_part(const GeneratedName& name);

// The culture of the first family part, else of the first given part, else
// the name's own.
std::string primary_culture(const GeneratedName& name);

const FamilyMember* first_member(const FamilyRequest& request, FamilyRole role);
std::size_t count_members(const FamilyRequest& request, FamilyRole role);

}  // namespace vorin
