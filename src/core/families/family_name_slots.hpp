#pragma once
// The family-name slots of a relative's name under a culture's surname rule:
// each slot holds a part copied from a relative, or is left for a draw.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/families/family_records.hpp"
#include "core/families/family_rules.hpp"

namespace vorin {

// One family-name slot: a part copied from a relative, or one to draw.
struct FamilyNameSlot {
  std::optional<NamePart> part;
  bool fixed = false;  // set by the writer, not derived
};

struct FamilyNamePlan {
  std::vector<FamilyNameSlot> slots;
  std::vector<std::string> excluded;  // drawn names must differ from these
  std::set<FamilyNote> notes;
};

// `father_side` and `mother_side` are the parents of a child (the person and
// the spouse); `drawn_families` is how many family names the culture draws
// when it has no surname rule, none on a patronym line's siblings and children.
FamilyNamePlan family_slots(const FamilyRequest& request, SurnameRule surname, const GeneratedName* father_side,
                            const GeneratedName* mother_side, std::uint32_t drawn_families, bool patronym_line);

}  // namespace vorin
