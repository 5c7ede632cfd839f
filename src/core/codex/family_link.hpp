#pragma once
// FamilyLink: one family tie of a character entry ("this entry is the
// `relation` of the entry `of`").

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json_form.hpp"

namespace vorin {

enum class FamilyRelation {
  Father, Mother, Parent, Child, Sibling, Spouse, Grandparent, Grandchild, Cousin, Aunt, Uncle, Nibling,
};

inline constexpr std::string_view kFamilyRelationWords[] = {
    "father", "mother",     "parent", "child", "sibling", "spouse",
    "grandparent", "grandchild", "cousin", "aunt",  "uncle",   "nibling"};

constexpr auto json_form(JsonFormOf<FamilyRelation>) {
  return json_enum<FamilyRelation>("father", "mother", "parent", "child", "sibling", "spouse", "grandparent",
                                   "grandchild", "cousin", "aunt", "uncle", "nibling");
}

std::string_view family_relation_word(FamilyRelation relation);
std::optional<FamilyRelation> family_relation_from_word(std::string_view word);

// The relations that name the same tie seen from the other entry (a father's
// child is a child; a child's other side is a father, a mother or a parent).
std::span<const FamilyRelation> inverse_family_relations(FamilyRelation relation);

struct FamilyLink {
  FamilyRelation relation = FamilyRelation::Parent;
  std::string of;  // the other entry's id
  bool operator==(const FamilyLink&) const = default;
};

constexpr auto json_form(JsonFormOf<FamilyLink>) {
  return json_record("FamilyLink", json_field("relation", &FamilyLink::relation),
                     json_field("of", &FamilyLink::of));
}

}  // namespace vorin
