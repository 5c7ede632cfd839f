/*
 * Combines the culture's rules with the writer's switches, so that an optional custom is on only
 * where both allow it; the surname rule comes from the culture, with one exception for clan lines.
 */
#include "core/families/family_customs.hpp"

#include <algorithm>

namespace vorin {

FamilyCustoms customs_in_effect(const CultureRules& culture, const FamilyRules& writer) {
  FamilyCustoms customs;
  customs.generation = culture.generation ? writer.generation : GenerationRule::Off;
  customs.reading = writer.reading && culture.reading;
  customs.birth_order = writer.birth_order && !culture.birth_order.empty();
  if (culture.nasab && writer.nasab != NasabStyle::Off) {
    customs.nasab = true;
    // Other styles leave the particles empty while the nasab itself stays on.
    if (writer.nasab == NasabStyle::Bin) customs.particles = culture.nasab->bin;
    if (writer.nasab == NasabStyle::Ibn) customs.particles = culture.nasab->ibn;
  }
  // A line custom needs a culture without a surname rule that also lists the writer's choice.
  const bool line_allowed = culture.surname == SurnameRule::None &&
                            std::find(culture.lines.begin(), culture.lines.end(), writer.line) != culture.lines.end();
  customs.line = line_allowed ? writer.line : LineRule::None;
  customs.patronyms = customs.nasab || customs.line == LineRule::Patronym;
  // A clan line brings in a paternal surname although the culture has no surname rule.
  customs.surname =
      culture.surname == SurnameRule::None && customs.line == LineRule::Clan ? SurnameRule::Paternal : culture.surname;
  return customs;
}

}  // namespace vorin
