/*
 * Translates family relations to words and back, and to the relations seen from the other side.
 * Both word functions use the enum's number as the index into kFamilyRelationWords, so table and
 * enum must keep the same order.
 */
#include "core/codex/family_link.hpp"

namespace vorin {
namespace {

using R = FamilyRelation;
// These arrays need static storage because inverse_family_relations returns spans that point into
// them.
constexpr R kChild[] = {R::Child};
constexpr R kParents[] = {R::Father, R::Mother, R::Parent};
constexpr R kSibling[] = {R::Sibling};
constexpr R kSpouse[] = {R::Spouse};
constexpr R kGrandchild[] = {R::Grandchild};
constexpr R kGrandparent[] = {R::Grandparent};
constexpr R kCousin[] = {R::Cousin};
constexpr R kNibling[] = {R::Nibling};
constexpr R kAuntUncle[] = {R::Aunt, R::Uncle};

}  // namespace

std::string_view family_relation_word(FamilyRelation relation) {
  return kFamilyRelationWords[static_cast<int>(relation)];
}

std::optional<FamilyRelation> family_relation_from_word(std::string_view word) {
  // The bound is the number of relations and has to grow with the enum and the table. The match is
  // exact, so "Father" gives none.
  for (int i = 0; i < 12; ++i)
    if (kFamilyRelationWords[i] == word) return static_cast<FamilyRelation>(i);
  return std::nullopt;
}

std::span<const FamilyRelation> inverse_family_relations(FamilyRelation relation) {
  switch (relation) {
    case R::Father:
    case R::Mother:
    case R::Parent: return kChild;
    case R::Child: return kParents;
    case R::Sibling: return kSibling;
    case R::Spouse: return kSpouse;
    case R::Grandparent: return kGrandchild;
    case R::Grandchild: return kGrandparent;
    case R::Cousin: return kCousin;
    case R::Aunt:
    case R::Uncle: return kNibling;
    case R::Nibling: return kAuntUncle;
  }
  return {};
}

}  // namespace vorin
