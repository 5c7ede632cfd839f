/*
 * Makes a patronym in two steps: fathers_given_name finds the father's given name, and
 * patronym_from turns it into the patronym, with a particle where the customs have one. When no
 * father is known for a sibling, the name is recovered from the person's own patronym through
 * carried_name.
 */
#include "core/families/family_patronym.hpp"

#include "core/families/family_name_parts.hpp"

namespace vorin {

std::string carried_name(const NamePart& patronym, bool has_particles) {
  if (has_particles) {
    const auto space = patronym.text.find(' ');
    const std::string first = patronym.text.substr(0, space);
    // Only a whole, lower-case first word is cut: "bin Ahmad" gives "Ahmad", while "Binyamin" or a
    // lone "bin" stays as it is.
    if (space != std::string::npos &&
        (first == "bin" || first == "binti" || first == "ibn" || first == "bint")) {
      return patronym.text.substr(space + 1);
    }
  }
  return patronym.text;
}

std::optional<NamePart> fathers_given_name(const FamilyRequest& r, const FamilyCustoms& customs,
                                           bool culture_has_nasab, const GeneratedName* father_side,
                                           std::set<FamilyNote>& notes) {
  // Leaves before a note can be made, so NoFather is set only where a patronym was due.
  if (!customs.patronyms || (r.role != FamilyRole::Sibling && r.role != FamilyRole::Child)) return std::nullopt;
  std::optional<NamePart> fathers_given;
  if (r.role == FamilyRole::Sibling) {
    if (const FamilyMember* father = first_member(r, FamilyRole::Father)) fathers_given = first_given_part(father->name);
    const auto person_patronym = patronym_part(r.person);
    // A sibling shares the person's father, so this patronym names him too.
    if (!fathers_given && person_patronym) {
      fathers_given = NamePart{NamePartKind::Given, carried_name(*person_patronym, culture_has_nasab), std::nullopt,
                               person_patronym->culture};
    }
  } else if (father_side) {
    fathers_given = first_given_part(*father_side);
  }
  if (!fathers_given) notes.insert(FamilyNote::NoFather);
  return fathers_given;
}

NamePart patronym_from(const NamePart& fathers_given, const FamilyCustoms& customs, NameGender gender) {
  if (customs.particles) {
    // Any gender but Female takes the first particle. The native form is left out, as it would
    // lack the particle.
    const std::string& particle = gender == NameGender::Female ? customs.particles->second : customs.particles->first;
    return NamePart{NamePartKind::Patronym, particle + " " + fathers_given.text, std::nullopt, fathers_given.culture};
  }
  return NamePart{NamePartKind::Patronym, fathers_given.text, fathers_given.native, fathers_given.culture};
}

}  // namespace vorin
