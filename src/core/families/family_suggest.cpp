#include "core/families/family_suggest.hpp"

#include <algorithm>
#include <set>

#include "base/utf8.hpp"
#include "core/names/name_pick.hpp"
#include "core/names/names_data.hpp"

namespace vorin {
namespace {

using Parts = std::vector<NamePart>;

Parts family_parts(const GeneratedName& name) {
  Parts parts;
  for (const auto& p : name.parts) {
    if (p.kind == NamePartKind::Family) parts.push_back(p);
  }
  return parts;
}

std::optional<NamePart> first_given_part(const GeneratedName& name) {
  for (const auto& p : name.parts) {
    if (p.kind == NamePartKind::Given || p.kind == NamePartKind::Single) return p;
  }
  return std::nullopt;
}

std::optional<NamePart> patronym_part(const GeneratedName& name) {
  for (const auto& p : name.parts) {
    if (p.kind == NamePartKind::Patronym) return p;
  }
  return std::nullopt;
}

std::string primary_culture(const GeneratedName& name) {
  for (const auto& p : name.parts) {
    if (p.kind == NamePartKind::Family) return p.culture;
  }
  if (auto given = first_given_part(name)) return given->culture;
  return name.culture;
}

std::optional<std::string> reading_of(const NamesData& data, const NamePart& part) {
  if (part.native) return part.native;
  const auto culture = data.cultures.find(part.culture);
  if (culture == data.cultures.end()) return std::nullopt;
  for (const Name& name : names_list_for(culture->second, part.kind)) {
    if (name.t == part.text) return name.n;
  }
  return std::nullopt;
}

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    pos += std::max<std::size_t>(decode_utf8(text, pos, c), 1);
    out.push_back(c);
  }
  return out;
}

bool is_small_kana(char32_t c) {
  return c == U'ゃ' || c == U'ゅ' || c == U'ょ' || c == U'ぁ' || c == U'ぃ' || c == U'ぅ' || c == U'ぇ' || c == U'ぉ';
}

const FamilyMember* first_member(const FamilyRequest& r, FamilyRole role) {
  for (const auto& m : r.members) {
    if (m.role == role) return &m;
  }
  return nullptr;
}

std::size_t count_members(const FamilyRequest& r, FamilyRole role) {
  return static_cast<std::size_t>(
      std::count_if(r.members.begin(), r.members.end(), [&](const FamilyMember& m) { return m.role == role; }));
}

// One family-name slot: a part copied from a relative, or one to draw.
struct Slot {
  std::optional<NamePart> part;
  bool fixed = false;
};

struct Plan {
  std::vector<Slot> slots;
  std::vector<std::string> excluded;  // drawn names must differ from these
  std::set<FamilyNote> notes;
};

void inherit_all(Plan& plan, const Parts& parts) {
  if (parts.empty()) {
    plan.notes.insert(FamilyNote::NoFamilyName);
    plan.slots.push_back({});
    return;
  }
  for (const auto& p : parts) plan.slots.push_back({p});
}

Slot inherit_at(const Parts& parts, std::size_t index) {
  if (index < parts.size()) return {parts[index]};
  return {};
}

Plan family_slots(const FamilyRequest& r, SurnameRule surname, const GeneratedName* father_side,
                  const GeneratedName* mother_side, std::uint32_t drawn_families, bool patronym_line) {
  Plan plan;
  const Parts own = family_parts(r.person);
  const FamilyMember* mother = first_member(r, FamilyRole::Mother);
  const FamilyMember* father = first_member(r, FamilyRole::Father);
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
            for (const auto& p : family_parts(mother->name)) plan.slots.push_back({p});
          } else {
            plan.slots.push_back({});
          }
          break;
      }
      break;
    case SurnameRule::Paternal: {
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
        for (const auto& p : own) plan.excluded.push_back(p.text);
      }
      break;
    }
    case SurnameRule::Double:
      switch (r.role) {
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

// The name a patronym carries, without a leading nasab particle.
std::string carried_name(const NamePart& patronym, bool has_particles) {
  if (has_particles) {
    const auto space = patronym.text.find(' ');
    const std::string first = patronym.text.substr(0, space);
    if (space != std::string::npos &&
        (first == "bin" || first == "binti" || first == "ibn" || first == "bint")) {
      return patronym.text.substr(space + 1);
    }
  }
  return patronym.text;
}

std::vector<WeightedName> any_weighted(std::vector<const Name*> names) {
  return commonness_slice(std::move(names), Commonness::Any);
}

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
  const bool has_parts = std::any_of(r.person.parts.begin(), r.person.parts.end(), [](const NamePart& p) {
    return p.kind != NamePartKind::Patronym;
  });
  if (!has_parts) return AppError::invalid("the person has no name parts");
  if (r.role == FamilyRole::Grandparent && !r.side) return AppError::invalid("a grandparent needs a side");
  if (r.role != FamilyRole::Grandparent && r.side) return AppError::invalid("only a grandparent has a side");
  return {};
}

}  // namespace

std::optional<std::string> reading_prefix(std::string_view reading) {
  const auto chars = code_points(reading);
  std::size_t i = 0;
  for (int mora = 0; mora < 2; ++mora) {
    if (i >= chars.size()) return std::nullopt;
    ++i;
    while (i < chars.size() && is_small_kana(chars[i])) ++i;
  }
  std::string prefix;
  for (std::size_t k = 0; k < i; ++k) append_utf8(prefix, chars[k]);
  return prefix;
}

Result<FamilySuggestion> family_suggest(const NamesData& data, const RulesData& rules, const FamilyRequest& r,
                                        std::uint64_t now) {
  TRY(check_request(data, r));
  const FamilyMember* father = first_member(r, FamilyRole::Father);
  const FamilyMember* spouse = first_member(r, FamilyRole::Spouse);
  const GeneratedName* spouse_name = spouse ? &spouse->name : nullptr;
  const bool person_female = r.person.gender == NameGender::Female;
  const GeneratedName* father_side = person_female ? spouse_name : &r.person;
  const GeneratedName* mother_side = person_female ? &r.person : spouse_name;

  std::string m_code = primary_culture(r.person);
  if (r.role == FamilyRole::Child) {
    m_code = r.rules.child_culture ? *r.rules.child_culture
                                   : (father_side ? primary_culture(*father_side) : primary_culture(r.person));
  }
  std::string c_code = r.culture;
  if (c_code.empty()) {
    const auto given = first_given_part(r.person);
    c_code = given ? given->culture : primary_culture(r.person);
  }
  for (const auto* code : {&m_code, &c_code}) {
    if (!data.cultures.contains(*code)) return AppError::invalid("unknown culture " + *code);
  }
  const Culture& m_culture = data.cultures.at(m_code);
  const Culture& c_culture = data.cultures.at(c_code);
  const auto found_rules = rules.cultures.find(m_code);
  const CultureRules m_rules = found_rules == rules.cultures.end() ? CultureRules{} : found_rules->second;

  // The customs in effect: the writer's switch and the culture's rule.
  const GenerationRule generation = m_rules.generation ? r.rules.generation : GenerationRule::Off;
  const bool reading = r.rules.reading && m_rules.reading;
  const bool birth_order = r.rules.birth_order && !m_rules.birth_order.empty();
  std::optional<std::pair<std::string, std::string>> particles;
  bool nasab = false;
  if (m_rules.nasab && r.rules.nasab != NasabStyle::Off) {
    nasab = true;
    if (r.rules.nasab == NasabStyle::Bin) particles = m_rules.nasab->bin;
    if (r.rules.nasab == NasabStyle::Ibn) particles = m_rules.nasab->ibn;
  }
  const bool line_allowed = m_rules.surname == SurnameRule::None &&
                            std::find(m_rules.lines.begin(), m_rules.lines.end(), r.rules.line) != m_rules.lines.end();
  const LineRule line = line_allowed ? r.rules.line : LineRule::None;
  const bool patronyms = nasab || line == LineRule::Patronym;

  const SurnameRule surname =
      m_rules.surname == SurnameRule::None && line == LineRule::Clan ? SurnameRule::Paternal : m_rules.surname;
  Plan plan = family_slots(r, surname, father_side, mother_side, c_culture.families, line == LineRule::Patronym);
  std::set<FamilyNote> notes = plan.notes;
  if (r.fixed && r.fixed->family) {
    for (auto& slot : plan.slots) {
      if (!slot.part) {
        slot = {r.fixed->family, true};
        break;
      }
    }
  }
  if (c_culture.family.empty()) plan.slots.clear();

  // The father's given name a patronym is made from.
  std::optional<NamePart> fathers_given;
  const auto person_patronym = patronym_part(r.person);
  if (patronyms && (r.role == FamilyRole::Sibling || r.role == FamilyRole::Child)) {
    if (r.role == FamilyRole::Sibling) {
      if (father) fathers_given = first_given_part(father->name);
      if (!fathers_given && person_patronym) {
        fathers_given = NamePart{NamePartKind::Given, carried_name(*person_patronym, m_rules.nasab.has_value()),
                                 std::nullopt, person_patronym->culture};
      }
    } else if (father_side) {
      fathers_given = first_given_part(*father_side);
    }
    if (!fathers_given) notes.insert(FamilyNote::NoFather);
  }

  // The given part: derived, fixed, or drawn from narrowed candidates.
  const NamePartKind given_kind = c_culture.order == NameOrder::Single ? NamePartKind::Single : NamePartKind::Given;
  std::optional<NamePart> set_given;
  bool given_derived = false;
  if (r.role == FamilyRole::Father && patronyms && person_patronym) {
    NamePart derived{given_kind, carried_name(*person_patronym, m_rules.nasab.has_value()), std::nullopt,
                     person_patronym->culture};
    derived.native = reading_of(data, derived);
    set_given = derived;
    given_derived = true;
  } else if (r.fixed && r.fixed->given) {
    set_given = r.fixed->given;
  }

  std::vector<std::string> taken_given;
  if (auto g = first_given_part(r.person)) taken_given.push_back(g->text);
  for (const auto& m : r.members) {
    if (auto g = first_given_part(m.name)) taken_given.push_back(g->text);
  }
  std::vector<const Name*> candidates;
  if (!set_given) {
    for (const Name& name : names_list_for(c_culture, given_kind)) {
      if (!gender_matches(name.g, r.gender)) continue;
      if (std::find(taken_given.begin(), taken_given.end(), name.t) != taken_given.end()) continue;
      candidates.push_back(&name);
    }
    if (r.role == FamilyRole::Sibling || r.role == FamilyRole::Child) {
      bool skip_reading = false;
      if (birth_order) {
        const std::size_t place = r.role == FamilyRole::Sibling ? count_members(r, FamilyRole::Sibling) + 1
                                                                : count_members(r, FamilyRole::Child);
        std::vector<const Name*> ordered;
        if (r.gender == GenderFilter::Male && place < m_rules.birth_order.size()) {
          const auto& readings = m_rules.birth_order[place];
          for (const Name* n : candidates) {
            if (n->n && std::find(readings.begin(), readings.end(), *n->n) != readings.end()) ordered.push_back(n);
          }
        }
        if (!ordered.empty()) {
          candidates = ordered;
          skip_reading = true;
        } else {
          notes.insert(FamilyNote::NoBirthOrderName);
        }
      }
      std::optional<std::string> reference;
      if (r.role == FamilyRole::Sibling) {
        if (auto g = first_given_part(r.person)) reference = reading_of(data, *g);
      } else if (const FamilyMember* child = first_member(r, FamilyRole::Child)) {
        if (auto g = first_given_part(child->name)) reference = reading_of(data, *g);
      }
      if (reading && !skip_reading) {
        const auto prefix = reference ? reading_prefix(*reference) : std::nullopt;
        std::vector<const Name*> sharing;
        for (const Name* n : candidates) {
          if (prefix && n->n && n->n->starts_with(*prefix)) sharing.push_back(n);
        }
        if (sharing.empty()) notes.insert(FamilyNote::NoReadingMatch);
        else candidates = sharing;
      }
      if (generation != GenerationRule::Off && reference) {
        const auto ref_chars = code_points(*reference);
        std::vector<const Name*> sharing;
        if (ref_chars.size() == 2) {
          const std::size_t at = generation == GenerationRule::First ? 0 : 1;
          for (const Name* n : candidates) {
            if (!n->n) continue;
            const auto chars = code_points(*n->n);
            if (chars.size() == 2 && chars[at] == ref_chars[at]) sharing.push_back(n);
          }
        }
        if (sharing.empty()) notes.insert(FamilyNote::NoGenerationMatch);
        else candidates = sharing;
      }
    }
  }
  const auto given_weighted = any_weighted(candidates);
  std::vector<const Name*> family_names;
  for (const Name& name : c_culture.family) family_names.push_back(&name);
  const auto family_weighted = any_weighted(family_names);

  std::vector<std::string> known_displays{r.person.display};
  for (const auto& m : r.members) known_displays.push_back(m.name.display);

  RandomSource source{r.seed ? *r.seed : now};
  FamilySuggestion suggestion;
  const std::uint64_t attempts = 50ULL * r.count;
  for (std::uint64_t i = 0; i < attempts && suggestion.names.size() < r.count; ++i) {
    NamePart given;
    if (set_given) {
      given = *set_given;
    } else {
      const Name* picked = weighted_pick(source, given_weighted);
      if (!picked) continue;
      given = {given_kind, picked->t, picked->n, c_code};
    }
    Parts families;
    bool ended = false;
    for (const auto& slot : plan.slots) {
      if (slot.part) {
        families.push_back(*slot.part);
        continue;
      }
      std::vector<std::string> avoid = plan.excluded;
      for (const auto& p : families) avoid.push_back(p.text);
      for (const auto& s : plan.slots) {
        if (s.part) avoid.push_back(s.part->text);
      }
      const Name* picked = weighted_pick(source, family_weighted);
      if (picked && std::find(avoid.begin(), avoid.end(), picked->t) != avoid.end()) {
        std::vector<WeightedName> rest;
        for (const auto& w : family_weighted) {
          if (std::find(avoid.begin(), avoid.end(), w.name->t) == avoid.end()) rest.push_back(w);
        }
        picked = weighted_pick(source, rest);
      }
      if (!picked) {
        ended = true;
        break;
      }
      families.push_back({NamePartKind::Family, picked->t, picked->n, c_code});
    }
    if (ended) continue;

    GeneratedName name;
    name.gender = gender_of_name(data, given.culture, given.kind, given.text);
    std::optional<NamePart> patronym;
    if (fathers_given) {
      if (particles) {
        const std::string& particle = name.gender == NameGender::Female ? particles->second : particles->first;
        patronym = NamePart{NamePartKind::Patronym, particle + " " + fathers_given->text, std::nullopt,
                            fathers_given->culture};
      } else {
        patronym = NamePart{NamePartKind::Patronym, fathers_given->text, fathers_given->native,
                            fathers_given->culture};
      }
    }
    if (m_culture.order == NameOrder::FamilyGiven) name.order = NameOrder::FamilyGiven;
    else if (given.kind == NamePartKind::Single && families.empty() && !patronym) name.order = NameOrder::Single;
    else name.order = NameOrder::GivenFamily;
    Parts own{given};
    if (patronym) own.push_back(*patronym);
    if (name.order == NameOrder::FamilyGiven) {
      name.parts = families;
      name.parts.insert(name.parts.end(), own.begin(), own.end());
    } else {
      name.parts = own;
      name.parts.insert(name.parts.end(), families.begin(), families.end());
    }
    name.culture = families.empty() || families.front().culture == given.culture
                       ? given.culture
                       : given.culture + "+" + families.front().culture;
    for (const auto& p : name.parts) name.display += (name.display.empty() ? "" : " ") + p.text;

    const auto same_display = [&](const std::string& d) { return d == name.display; };
    if (std::any_of(known_displays.begin(), known_displays.end(), same_display)) continue;
    if (std::find(taken_given.begin(), taken_given.end(), given.text) != taken_given.end()) continue;
    if (std::any_of(suggestion.names.begin(), suggestion.names.end(),
                    [&](const GeneratedName& n) { return n.display == name.display; })) {
      continue;
    }
    suggestion.names.push_back(std::move(name));
  }
  if (given_derived) suggestion.derived.push_back(given_kind);
  if (std::any_of(plan.slots.begin(), plan.slots.end(), [](const Slot& s) { return s.part && !s.fixed; })) {
    suggestion.derived.push_back(NamePartKind::Family);
  }
  if (fathers_given) suggestion.derived.push_back(NamePartKind::Patronym);
  suggestion.notes.assign(notes.begin(), notes.end());
  return suggestion;
}

}  // namespace vorin
