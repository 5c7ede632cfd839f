/*
 * Checks a family plan, derives the links between its persons and filters their aliases. The
 * person and the members are laid out as one list, the person at index 0 and member i at i + 1,
 * and the links, the ids and the alias index all follow that order. relation_of relies on the
 * limits check_family_plan sets, so the check has to come first.
 */
#include "core/families/family_plan.hpp"

#include <algorithm>
#include <set>

#include "core/codex/entry_from_name.hpp"
#include "core/text/nonblank_title.hpp"

namespace vorin {
namespace {

// A plan person's place: the person has no role.
struct PlanPerson {
  std::optional<FamilyRole> role;
  std::optional<FamilySide> side;
  // Points into the plan, which must outlive the list.
  const GeneratedName* name = nullptr;
};

std::vector<PlanPerson> plan_persons(const FamilyPlan& plan) {
  std::vector<PlanPerson> persons{{std::nullopt, std::nullopt, &plan.person.name}};
  for (const auto& m : plan.members) persons.push_back({m.role, m.side, &m.name});
  return persons;
}

// Either falls out of the switch to the neutral Parent.
std::optional<FamilyRelation> by_gender(NameGender gender) {
  switch (gender) {
    case NameGender::Male: return FamilyRelation::Father;
    case NameGender::Female: return FamilyRelation::Mother;
    case NameGender::Either: break;
  }
  return FamilyRelation::Parent;
}

// What the viewer is to the other, by the plan's table; none for no link.
std::optional<FamilyRelation> relation_of(const PlanPerson& viewer, const PlanPerson& other) {
  using R = FamilyRelation;
  using Role = FamilyRole;
  // Only the person has no role, and plan_family_links never pairs a person with themselves, so
  // the other's role is set here and can be read.
  if (!viewer.role) {
    switch (*other.role) {
      case Role::Father:
      case Role::Mother: return R::Child;
      case Role::Sibling: return R::Sibling;
      case Role::Spouse: return R::Spouse;
      case Role::Child: return by_gender(viewer.name->gender);
      case Role::Grandparent: return R::Grandchild;
    }
  }
  const Role v = *viewer.role;
  if (!other.role) {
    switch (v) {
      case Role::Father: return R::Father;
      case Role::Mother: return R::Mother;
      case Role::Sibling: return R::Sibling;
      case Role::Spouse: return R::Spouse;
      case Role::Child: return R::Child;
      case Role::Grandparent: return R::Grandparent;
    }
  }
  const Role o = *other.role;
  switch (v) {
    case Role::Father:
      if (o == Role::Mother) return R::Spouse;
      if (o == Role::Sibling) return R::Father;
      // The sides must match: the father is the child of the paternal grandparents and has no link
      // to the maternal ones.
      if (o == Role::Grandparent && other.side == FamilySide::Paternal) return R::Child;
      return std::nullopt;
    case Role::Mother:
      if (o == Role::Father) return R::Spouse;
      if (o == Role::Sibling) return R::Mother;
      if (o == Role::Grandparent && other.side == FamilySide::Maternal) return R::Child;
      return std::nullopt;
    case Role::Sibling:
      if (o == Role::Father || o == Role::Mother) return R::Child;
      if (o == Role::Sibling) return R::Sibling;
      if (o == Role::Grandparent) return R::Grandchild;
      return std::nullopt;
    case Role::Spouse:
      // Apart from the person, a spouse is linked only to the children; in-laws get no link.
      if (o == Role::Child) return by_gender(viewer.name->gender);
      return std::nullopt;
    case Role::Child:
      if (o == Role::Spouse) return R::Child;
      if (o == Role::Child) return R::Sibling;
      // A child gets no link to the person's parents, siblings or grandparents, and those get none
      // back.
      return std::nullopt;
    case Role::Grandparent:
      if (o == Role::Father && viewer.side == FamilySide::Paternal) return by_gender(viewer.name->gender);
      if (o == Role::Mother && viewer.side == FamilySide::Maternal) return by_gender(viewer.name->gender);
      if (o == Role::Sibling) return R::Grandparent;
      // Holds because the check allows two grandparents a side: the paternal pair are spouses,
      // while a paternal and a maternal one have no link.
      if (o == Role::Grandparent && viewer.side == other.side) return R::Spouse;
      return std::nullopt;
  }
  return std::nullopt;
}

std::set<std::string> trimmed_texts(const GeneratedName& name, NamePartKind kind) {
  std::set<std::string> texts;
  for (const auto& part : name.parts) {
    if (part.kind != kind) continue;
    const auto first = part.text.find_first_not_of(" \t\r\n");
    const auto last = part.text.find_last_not_of(" \t\r\n");
    // A text of blanks alone becomes the empty string; without the test, substr would throw on
    // npos.
    texts.insert(first == std::string::npos ? "" : part.text.substr(first, last - first + 1));
  }
  return texts;
}

}  // namespace

Status check_family_plan(const FamilyPlan& plan) {
  if (plan.members.empty()) return AppError::invalid("a family needs a member");
  if (plan.members.size() > 30) return AppError::invalid("a family has at most 30 members");
  // Blank names fail here, before family_create picks ids or writes a file.
  TRY(nonblank_title(plan.person.name.display));
  for (const auto& m : plan.members) TRY(nonblank_title(m.name.display));
  auto count = [&](auto pred) { return std::count_if(plan.members.begin(), plan.members.end(), pred); };
  for (FamilyRole role : {FamilyRole::Father, FamilyRole::Mother, FamilyRole::Spouse}) {
    if (count([&](const FamilyMember& m) { return m.role == role; }) > 1) {
      return AppError::invalid("one father, mother and spouse at most");
    }
  }
  // Sides are optional and two empty ones compare equal, so relation_of would take two
  // grandparents without a side for spouses.
  if (count([](const FamilyMember& m) { return m.role == FamilyRole::Grandparent && !m.side; }) > 0) {
    return AppError::invalid("a grandparent needs a side");
  }
  for (FamilySide side : {FamilySide::Paternal, FamilySide::Maternal}) {
    if (count([&](const FamilyMember& m) { return m.role == FamilyRole::Grandparent && m.side == side; }) > 2) {
      return AppError::invalid("two grandparents a side at most");
    }
  }
  return {};
}

// links[v] holds what person v is to the others, so a tie appears from both ends. With a father
// and a sibling in the plan, the person is Child of the one and Sibling of the other, and the
// father is Father of both. `ids` must hold an id for each person, in the same order.
std::vector<std::vector<FamilyLink>> plan_family_links(const FamilyPlan& plan, const std::vector<std::string>& ids) {
  const auto persons = plan_persons(plan);
  std::vector<std::vector<FamilyLink>> links(persons.size());
  for (std::size_t v = 0; v < persons.size(); ++v) {
    for (std::size_t o = 0; o < persons.size(); ++o) {
      if (v == o) continue;
      if (auto relation = relation_of(persons[v], persons[o])) links[v].push_back({*relation, ids[o]});
    }
  }
  return links;
}

std::vector<Alias> family_member_aliases(const FamilyPlan& plan, std::size_t index, const std::string& title) {
  const auto persons = plan_persons(plan);
  const GeneratedName& name = *persons[index].name;
  std::set<std::string> others_families;
  for (std::size_t i = 0; i < persons.size(); ++i) {
    if (i == index) continue;
    const auto texts = trimmed_texts(*persons[i].name, NamePartKind::Family);
    others_families.insert(texts.begin(), texts.end());
  }
  const auto own_families = trimmed_texts(name, NamePartKind::Family);
  const auto own_patronyms = trimmed_texts(name, NamePartKind::Patronym);
  std::vector<Alias> aliases = aliases_from_name(name, title);
  std::erase_if(aliases, [&](const Alias& alias) {
    // A patronym is dropped even when nobody else bears it, a family name only when another person
    // of the plan has it too. With "Stone" borne by person and father, neither keeps it as an
    // alias, but a spouse alone in being "Reed" may.
    return own_patronyms.contains(alias.text) ||
           (own_families.contains(alias.text) && others_families.contains(alias.text));
  });
  return aliases;
}

}  // namespace vorin
