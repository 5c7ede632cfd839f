#include "core/codex/family_link.hpp"

namespace vorin {

std::string_view family_relation_word(FamilyRelation relation) {
  return kFamilyRelationWords[static_cast<int>(relation)];
}

std::optional<FamilyRelation> family_relation_from_word(std::string_view word) {
  for (int i = 0; i < 12; ++i)
    if (kFamilyRelationWords[i] == word) return static_cast<FamilyRelation>(i);
  return std::nullopt;
}

}  // namespace vorin
