/*
 * Builds name suggestions for one relative by settling everything that is the same for all of them
 * first, then drawing the rest at random. The request is checked, the cultures and customs are
 * chosen, and the family slots, the father's given name and the candidate lists are prepared. A
 * bounded loop then draws a given name and the open family slots, assembles a name and drops it if
 * it repeats a known one. Notes gather in one set during preparation, and the loop adds none.
 */
#include "core/families/family_suggest.hpp"

#include <algorithm>
#include <set>

#include "core/families/family_customs.hpp"
#include "core/families/family_given_candidates.hpp"
#include "core/families/family_name_parts.hpp"
#include "core/families/family_name_slots.hpp"
#include "core/families/family_patronym.hpp"
#include "core/names/name_pick.hpp"
#include "core/names/names_data.hpp"
#include "platform/time/now_nanos.hpp"

namespace vorin {
namespace {

using Parts = NameParts;

// Runs before anything is looked up, so an unknown culture in the request, the rules or a name
// comes back as `invalid`. The limit on the count also bounds the drawing loop, which makes 50
// attempts per requested name.
Status check_request(const NamesData& data, const FamilyRequest& r) {
  if (r.count < 1 || r.count > 20) return AppError::invalid("count " + std::to_string(r.count) + " is not 1\u201320");
  auto known = [&](const std::string& code) -> Status {
    if (!data.cultures.contains(code)) return AppError::invalid("unknown culture " + code);
    return {};
  };
  if (!r.culture.empty()) TRY(known(r.culture));
  if (r.rules.child_culture) TRY(known(*r.rules.child_culture));
  for (const auto& p : r.person.parts) TRY(known(p.culture));
  for (const auto& m : r.members) {
    for (const auto& p : m.name.parts) TRY(known(p.culture));
  }
  // A patronym alone does not count as a name to build a family on.
  const bool has_parts = std::any_of(r.person.parts.begin(), r.person.parts.end(), [](const NamePart& p) {
    return p.kind != NamePartKind::Patronym;
  });
  if (!has_parts) return AppError::invalid("the person has no name parts");
  if (r.role == FamilyRole::Grandparent && !r.side) return AppError::invalid("a grandparent needs a side");
  if (r.role != FamilyRole::Grandparent && r.side) return AppError::invalid("only a grandparent has a side");
  return {};
}

// The two cultures of a suggestion: the one whose customs shape the name
// (the father's side for a child, or the writer's child culture), and the one
// its names are drawn from (the request's, else the person's given name's).
struct SuggestionCultures {
  std::string customs_code;
  std::string names_code;
};

Result<SuggestionCultures> suggestion_cultures(const NamesData& data, const FamilyRequest& r,
                                               const GeneratedName* father_side) {
  // For roles other than a child the customs are those of the person's own primary culture.
  SuggestionCultures cultures{primary_culture(r.person), r.culture};
  if (r.role == FamilyRole::Child) {
    cultures.customs_code = r.rules.child_culture
                                ? *r.rules.child_culture
                                : (father_side ? primary_culture(*father_side) : primary_culture(r.person));
  }
  if (cultures.names_code.empty()) {
    const auto given = first_given_part(r.person);
    cultures.names_code = given ? given->culture : primary_culture(r.person);
  }
  // Both codes must be in the data, because the caller fetches them with at(), which throws on a
  // missing key.
  for (const auto* code : {&cultures.customs_code, &cultures.names_code}) {
    if (!data.cultures.contains(*code)) return AppError::invalid("unknown culture " + *code);
  }
  return cultures;
}

// The writer's fixed family name fills the first slot left for a draw.
void place_fixed_family(FamilyNamePlan& plan, const FamilyRequest& r) {
  if (!r.fixed || !r.fixed->family) return;
  // Slots already filled from relatives keep their part, and with no open slot the fixed name goes
  // unused. The `true` marks the slot as the writer's, which keeps it out of the derived kinds
  // reported at the end.
  for (auto& slot : plan.slots) {
    if (!slot.part) {
      slot = {r.fixed->family, true};
      return;
    }
  }
}

// A given part that is not drawn: a father's, carried by the person's
// patronym, or the writer's fixed one.
struct SetGiven {
  std::optional<NamePart> part;
  bool derived = false;
};

SetGiven set_given_part(const NamesData& data, const FamilyRequest& r, const FamilyCustoms& customs,
                        bool culture_has_nasab, NamePartKind given_kind) {
  // This case comes first, so a father's name read from the patronym wins over a given name the
  // writer fixed.
  const auto person_patronym = patronym_part(r.person);
  if (r.role == FamilyRole::Father && customs.patronyms && person_patronym) {
    NamePart derived{given_kind, carried_name(*person_patronym, culture_has_nasab), std::nullopt,
                     person_patronym->culture};
    // The part was built without a reading, so this searches the list of the patronym's culture
    // for one.
    derived.native = reading_of(data, derived);
    return {derived, true};
  }
  if (r.fixed && r.fixed->given) return {r.fixed->given, false};
  return {};
}

// The family parts of one attempt: the plan's copied parts, and a draw for
// each open slot that differs from the excluded names and the parts so far;
// nothing when the culture has no name left to draw.
std::optional<Parts> draw_family_parts(RandomSource& source, const FamilyNamePlan& plan,
                                       const std::vector<WeightedName>& family_weighted,
                                       const std::string& names_code) {
  Parts families;
  for (const auto& slot : plan.slots) {
    if (slot.part) {
      families.push_back(*slot.part);
      continue;
    }
    // The copied parts of later slots are avoided too. If the first slot is open and the second
    // holds a copied name, the draw for the first cannot repeat it.
    std::vector<std::string> avoid = plan.excluded;
    for (const auto& p : families) avoid.push_back(p.text);
    for (const auto& s : plan.slots) {
      if (s.part) avoid.push_back(s.part->text);
    }
    const Name* picked = weighted_pick(source, family_weighted);
    // The filtered list is built only after a draw hits an avoided name. The second draw then
    // takes from what is left, and if that yields nothing the whole attempt is given up.
    if (picked && std::find(avoid.begin(), avoid.end(), picked->t) != avoid.end()) {
      std::vector<WeightedName> rest;
      for (const auto& w : family_weighted) {
        if (std::find(avoid.begin(), avoid.end(), w.name->t) == avoid.end()) rest.push_back(w);
      }
      picked = weighted_pick(source, rest);
    }
    if (!picked) return std::nullopt;
    families.push_back({NamePartKind::Family, picked->t, picked->n, names_code});
  }
  return families;
}

// The whole name from its given part, family parts and patronym, in the
// order of the customs' culture, with its culture and display text.
GeneratedName assemble_name(const NamesData& data, const Culture& customs_culture, const NamePart& given,
                            const Parts& families, const std::optional<NamePart>& fathers_given,
                            const FamilyCustoms& customs) {
  GeneratedName name;
  // The gender comes from the given name and must be set before the patronym, whose form is chosen
  // by it.
  name.gender = gender_of_name(data, given.culture, given.kind, given.text);
  std::optional<NamePart> patronym;
  if (fathers_given) patronym = patronym_from(*fathers_given, customs, name.gender);
  // A family-first culture sets the order even when there are no family parts. Single is used only
  // for a lone part, so a single name with a patronym counts as given-first.
  if (customs_culture.order == NameOrder::FamilyGiven) name.order = NameOrder::FamilyGiven;
  else if (given.kind == NamePartKind::Single && families.empty() && !patronym) name.order = NameOrder::Single;
  else name.order = NameOrder::GivenFamily;
  // The patronym stays directly after the given name in both orders, with the family parts before
  // or behind the pair.
  Parts own{given};
  if (patronym) own.push_back(*patronym);
  if (name.order == NameOrder::FamilyGiven) {
    name.parts = families;
    name.parts.insert(name.parts.end(), own.begin(), own.end());
  } else {
    name.parts = own;
    name.parts.insert(name.parts.end(), families.begin(), families.end());
  }
  // Only the first family part is compared. A given name from culture x with a family name from
  // culture y gives "x+y".
  name.culture = families.empty() || families.front().culture == given.culture
                     ? given.culture
                     : given.culture + "+" + families.front().culture;
  for (const auto& p : name.parts) name.display += (name.display.empty() ? "" : " ") + p.text;
  return name;
}

}  // namespace

Result<FamilySuggestion> family_suggest_from(const NamesData& data, const RulesData& rules,
                                             const FamilyRequest& r, std::uint64_t now) {
  TRY(check_request(data, r));
  const FamilyMember* spouse = first_member(r, FamilyRole::Spouse);
  const GeneratedName* spouse_name = spouse ? &spouse->name : nullptr;
  const bool person_female = r.person.gender == NameGender::Female;
  // A person not marked female stands on the father's side, and the spouse takes the other one.
  // Without a recorded spouse that side is null.
  const GeneratedName* father_side = person_female ? spouse_name : &r.person;
  const GeneratedName* mother_side = person_female ? &r.person : spouse_name;

  const SuggestionCultures codes = TRY(suggestion_cultures(data, r, father_side));
  const Culture& m_culture = data.cultures.at(codes.customs_code);
  const Culture& c_culture = data.cultures.at(codes.names_code);
  const auto found_rules = rules.cultures.find(codes.customs_code);
  // A culture without an entry gets the default rules: no family name rule, no nasab, no shared
  // readings or generation names.
  const CultureRules m_rules = found_rules == rules.cultures.end() ? CultureRules{} : found_rules->second;
  const bool has_nasab = m_rules.nasab.has_value();
  const FamilyCustoms customs = customs_in_effect(m_rules, r.rules);

  FamilyNamePlan plan = family_slots(r, customs.surname, father_side, mother_side, c_culture.families,
                                     customs.line == LineRule::Patronym);
  // A set drops repeated notes and keeps them in the order of the enum, which is the order they
  // are returned in.
  std::set<FamilyNote> notes = plan.notes;
  place_fixed_family(plan, r);
  // When the names culture has no family names, the slots go altogether, copied and fixed ones
  // included. This has to follow the placing of the fixed name, or the loop would still use it.
  if (c_culture.family.empty()) plan.slots.clear();

  const std::optional<NamePart> fathers_given = fathers_given_name(r, customs, has_nasab, father_side, notes);

  const NamePartKind given_kind = c_culture.order == NameOrder::Single ? NamePartKind::Single : NamePartKind::Given;
  const SetGiven set_given = set_given_part(data, r, customs, has_nasab, given_kind);
  const std::vector<std::string> taken_given = taken_given_names(r);
  std::vector<const Name*> candidates;
  // With a set given name no candidates are gathered, so the notes that search could add do not
  // arise.
  if (!set_given.part) {
    candidates = given_candidates(data, c_culture, m_rules, r, customs, given_kind, taken_given, notes);
  }
  const auto given_weighted = commonness_slice(std::move(candidates), Commonness::Any);
  // The lists hold pointers into the names data, so `data` has to stay unchanged until the drawing
  // ends.
  std::vector<const Name*> family_names;
  for (const Name& name : c_culture.family) family_names.push_back(&name);
  const auto family_weighted = commonness_slice(std::move(family_names), Commonness::Any);

  std::vector<std::string> known_displays{r.person.display};
  for (const auto& m : r.members) known_displays.push_back(m.name.display);

  RandomSource source{r.seed ? *r.seed : now};
  FamilySuggestion suggestion;
  // A count of 3 allows 150 attempts. Rejected draws use them up, so fewer names than asked for,
  // or none, can come back without an error. If the given name is set and no family slot is open,
  // every attempt builds the same name and at most one is returned.
  const std::uint64_t attempts = 50ULL * r.count;
  for (std::uint64_t i = 0; i < attempts && suggestion.names.size() < r.count; ++i) {
    NamePart given;
    if (set_given.part) {
      given = *set_given.part;
    } else {
      const Name* picked = weighted_pick(source, given_weighted);
      if (!picked) continue;
      given = {given_kind, picked->t, picked->n, codes.names_code};
    }
    const std::optional<Parts> families = draw_family_parts(source, plan, family_weighted, codes.names_code);
    if (!families) continue;
    GeneratedName name = assemble_name(data, m_culture, given, *families, fathers_given, customs);

    const auto same_display = [&](const std::string& d) { return d == name.display; };
    if (std::any_of(known_displays.begin(), known_displays.end(), same_display)) continue;
    // The given name is compared by itself, as a relative's given name is refused even when the
    // family name makes the display differ. A set given name passes through this check as well.
    if (std::find(taken_given.begin(), taken_given.end(), given.text) != taken_given.end()) continue;
    if (std::any_of(suggestion.names.begin(), suggestion.names.end(),
                    [&](const GeneratedName& n) { return n.display == name.display; })) {
      continue;
    }
    suggestion.names.push_back(std::move(name));
  }
  if (set_given.derived) suggestion.derived.push_back(given_kind);
  // Family counts as derived when at least one slot was copied from a relative; drawn slots have
  // no part, and the writer's are marked fixed.
  if (std::any_of(plan.slots.begin(), plan.slots.end(), [](const FamilyNameSlot& s) { return s.part && !s.fixed; })) {
    suggestion.derived.push_back(NamePartKind::Family);
  }
  if (fathers_given) suggestion.derived.push_back(NamePartKind::Patronym);
  suggestion.notes.assign(notes.begin(), notes.end());
  return suggestion;
}

// The present time serves only as the random start for a request without a seed.
Result<FamilySuggestion> family_suggest(const FamilyRequest& request) {
  return family_suggest_from(names_data(), family_rules(), request, now_nanos());
}

}  // namespace vorin
