/*
 * Turns a surname rule and a relative's role into an ordered list of slots, where a slot with a
 * part is copied and an empty one is left for a draw. Under each rule the role picks the source:
 * the person, a parent among the members, or a side passed in. Notes record a source that was
 * missing.
 */
#include "core/families/family_name_slots.hpp"

#include "core/families/family_name_parts.hpp"

namespace vorin {
namespace {

using Slot = FamilyNameSlot;
using Parts = NameParts;

// Makes one slot for each part. With no parts it still leaves one empty slot, so a family name is
// drawn, and notes why.
void inherit_all(FamilyNamePlan& plan, const Parts& parts) {
  if (parts.empty()) {
    plan.notes.insert(FamilyNote::NoFamilyName);
    plan.slots.push_back({});
    return;
  }
  for (const auto& p : parts) plan.slots.push_back({p});
}

// An index past the end gives an empty slot: a source with one family name fills index 0 and
// leaves index 1 to a draw.
Slot inherit_at(const Parts& parts, std::size_t index) {
  if (index < parts.size()) return {parts[index]};
  return {};
}

}  // namespace

FamilyNamePlan family_slots(const FamilyRequest& r, SurnameRule surname, const GeneratedName* father_side,
                            const GeneratedName* mother_side, std::uint32_t drawn_families, bool patronym_line) {
  FamilyNamePlan plan;
  const Parts own = family_parts(r.person);
  const FamilyMember* mother = first_member(r, FamilyRole::Mother);
  const FamilyMember* father = first_member(r, FamilyRole::Father);
  // Any other side takes the maternal branches below.
  const bool paternal_side = r.side == FamilySide::Paternal;
  switch (surname) {
    case SurnameRule::Shared:
      switch (r.role) {
        case FamilyRole::Father:
        case FamilyRole::Sibling:
        case FamilyRole::Child: inherit_all(plan, own); break;
        case FamilyRole::Mother:
        case FamilyRole::Spouse:
          if (r.rules.keep_surname) plan.slots.push_back({});
          else inherit_all(plan, own);
          break;
        case FamilyRole::Grandparent:
          if (paternal_side) {
            inherit_all(plan, own);
          } else if (r.rules.keep_surname && mother && !family_parts(mother->name).empty()) {
            // The mother's family name tells of her parents only when surnames are kept; otherwise
            // she bears the shared one, and theirs is drawn.
            for (const auto& p : family_parts(mother->name)) plan.slots.push_back({p});
          } else {
            plan.slots.push_back({});
          }
          break;
      }
      break;
    case SurnameRule::Paternal: {
      // Only a Male grandparent can inherit under this rule; with any other gender filter the name
      // is drawn.
      const bool male_grandparent = r.role == FamilyRole::Grandparent && r.gender == GenderFilter::Male;
      if (r.role == FamilyRole::Father || r.role == FamilyRole::Sibling || (male_grandparent && paternal_side)) {
        inherit_all(plan, own);
      } else if (r.role == FamilyRole::Child) {
        if (father_side) {
          inherit_all(plan, family_parts(*father_side));
        } else {
          plan.notes.insert(FamilyNote::NoFather);
          plan.slots.push_back({});
        }
      } else if (male_grandparent) {
        const Parts mothers = mother ? family_parts(mother->name) : Parts{};
        if (mothers.empty()) plan.slots.push_back({});
        for (const auto& p : mothers) plan.slots.push_back({p});
      } else {
        plan.slots.push_back({});
        // Keeps the draw from giving a mother, spouse or grandmother the person's own family name
        // by chance.
        for (const auto& p : own) plan.excluded.push_back(p.text);
      }
      break;
    }
    case SurnameRule::Double:
      switch (r.role) {
        // The first slot comes from the father, the second from the mother. For a person named A
        // B, the father gets A and a draw, the mother B and a draw, a sibling A B. A child of A B
        // and C D gets A C.
        case FamilyRole::Father: plan.slots = {inherit_at(own, 0), {}}; break;
        case FamilyRole::Mother: plan.slots = {inherit_at(own, 1), {}}; break;
        case FamilyRole::Sibling: plan.slots = {inherit_at(own, 0), inherit_at(own, 1)}; break;
        case FamilyRole::Spouse: plan.slots = {{}, {}}; break;
        case FamilyRole::Child:
          if (!father_side) plan.notes.insert(FamilyNote::NoFather);
          if (!mother_side) plan.notes.insert(FamilyNote::NoMother);
          plan.slots = {father_side ? inherit_at(family_parts(*father_side), 0) : Slot{},
                        mother_side ? inherit_at(family_parts(*mother_side), 0) : Slot{}};
          break;
        case FamilyRole::Grandparent:
          if (r.gender == GenderFilter::Male) {
            plan.slots = {inherit_at(own, paternal_side ? 0 : 1), {}};
          } else if (r.gender == GenderFilter::Female) {
            // A parent's second family name came from that parent's mother: with a father named A
            // E, the paternal grandmother gets E and a draw.
            const FamilyMember* parent = paternal_side ? father : mother;
            plan.slots = {parent ? inherit_at(family_parts(parent->name), 1) : Slot{}, {}};
          } else {
            plan.slots = {{}, {}};
          }
          break;
      }
      break;
    case SurnameRule::None:
      if (!(patronym_line && (r.role == FamilyRole::Sibling || r.role == FamilyRole::Child))) {
        plan.slots.resize(drawn_families);
      }
      break;
  }
  return plan;
}

}  // namespace vorin
