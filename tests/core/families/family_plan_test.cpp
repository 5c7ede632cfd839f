/*
 * Checks the rules for a family before anything is written to disk: which plans are accepted,
 * which links each entry gets, and which name parts become aliases. Small helpers build names,
 * members and plans around one person, Ann Lee. Links and aliases are looked up by position, with
 * the person at 0 and the members after it in plan order, so members[1] is at index 2.
 */
#include "core/families/family_plan.hpp"

#include <gtest/gtest.h>

namespace vorin {
namespace {

// An empty family name leaves out both the space in the display name and the name part, so named("
// ", "") gives a title of one blank.
GeneratedName named(const std::string& given, const std::string& family, NameGender gender = NameGender::Either) {
  GeneratedName n;
  n.display = given + (family.empty() ? "" : " " + family);
  n.culture = "en";
  n.gender = gender;
  n.parts.push_back({NamePartKind::Given, given, std::nullopt, "en"});
  if (!family.empty()) n.parts.push_back({NamePartKind::Family, family, std::nullopt, "en"});
  return n;
}

FamilyMember member(FamilyRole role, GeneratedName name, std::optional<FamilySide> side = std::nullopt) {
  return {role, side, std::move(name)};
}

// The person is female unless the test says otherwise, which decides whether the link to a child
// reads mother, father or parent.
FamilyPlan plan_of(std::vector<FamilyMember> members, NameGender person_gender = NameGender::Female) {
  return {{named("Ann", "Lee", person_gender), std::nullopt}, std::move(members)};
}

// Gives an empty string for an accepted plan, so a row can state success and failure in the same
// field.
std::string message_of(const FamilyPlan& plan) {
  auto checked = check_family_plan(plan);
  return checked ? "" : checked.error().message();
}

TEST(FamilyPlan, ChecksRunInOrder) {
  const auto father = member(FamilyRole::Father, named("Bob", "Lee", NameGender::Male));
  const auto mother = member(FamilyRole::Mother, named("Cat", "Lee", NameGender::Female));
  const auto sibling = member(FamilyRole::Sibling, named("Dan", "Lee"));
  const auto child = member(FamilyRole::Child, named("Eve", "Lee"));
  const auto no_side = member(FamilyRole::Grandparent, named("Gus", "Lee"));
  const auto paternal = member(FamilyRole::Grandparent, named("Hal", "Lee"), FamilySide::Paternal);
  const auto maternal = member(FamilyRole::Grandparent, named("Ida", "Ray"), FamilySide::Maternal);
  struct Row {
    std::vector<FamilyMember> members;
    std::string message;
  };
  // Some rows break two rules at once to fix the order: a grandparent without a side beside two
  // mothers reports the mothers. The limit counts members without the person, so 30 pass and 31 do
  // not.
  const Row rows[] = {
      {{}, "a family needs a member"},
      {std::vector<FamilyMember>(31, sibling), "a family has at most 30 members"},
      {std::vector<FamilyMember>(30, sibling), ""},
      {{mother, mother}, "one father, mother and spouse at most"},
      {{sibling, sibling, child, child, child}, ""},
      {{no_side, mother, mother}, "one father, mother and spouse at most"},
      {{no_side, father}, "a grandparent needs a side"},
      {{paternal, paternal, paternal}, "two grandparents a side at most"},
      {{paternal, paternal, maternal, maternal}, ""},
      {{member(FamilyRole::Sibling, named(" ", ""))}, "the title is empty"},
  };
  for (const auto& row : rows) EXPECT_EQ(message_of(plan_of(row.members)), row.message) << row.message;
}

TEST(FamilyPlan, LinksFollowTheRelationTable) {
  const auto plan = plan_of({member(FamilyRole::Father, named("Bob", "Lee", NameGender::Male)),
                             member(FamilyRole::Mother, named("Cat", "Lee", NameGender::Female)),
                             member(FamilyRole::Child, named("Eve", "Lee"))});
  // One id for the person and one for each member, in plan order; the lists returned follow the
  // same order.
  const auto links = plan_family_links(plan, {"p", "f", "m", "c"});
  using R = FamilyRelation;
  // A link says what the entry's owner is to the one named: Ann is the child of f and m and the
  // mother of c. The father's list below has no link to c, his grandchild.
  EXPECT_EQ(links[0], (std::vector<FamilyLink>{{R::Child, "f"}, {R::Child, "m"}, {R::Mother, "c"}}));
  EXPECT_EQ(links[1], (std::vector<FamilyLink>{{R::Father, "p"}, {R::Spouse, "m"}}));
  EXPECT_EQ(links[2], (std::vector<FamilyLink>{{R::Mother, "p"}, {R::Spouse, "f"}}));
  EXPECT_EQ(links[3], (std::vector<FamilyLink>{{R::Child, "p"}}));

  auto either = plan_of({member(FamilyRole::Child, named("Eve", "Lee")),
                         member(FamilyRole::Spouse, named("Sam", "Lee", NameGender::Male))},
                        NameGender::Either);
  const auto l2 = plan_family_links(either, {"p", "c", "s"});
  // A person of either gender is written as parent, while the male spouse becomes the father of
  // the same child.
  EXPECT_EQ(l2[0], (std::vector<FamilyLink>{{R::Parent, "c"}, {R::Spouse, "s"}}));
  EXPECT_EQ(l2[2], (std::vector<FamilyLink>{{R::Spouse, "p"}, {R::Father, "c"}}));

  const auto grand = plan_of({member(FamilyRole::Grandparent, named("Hal", "Lee", NameGender::Male), FamilySide::Paternal),
                              member(FamilyRole::Father, named("Bob", "Lee", NameGender::Male)),
                              member(FamilyRole::Grandparent, named("Ida", "Ray"), FamilySide::Maternal),
                              member(FamilyRole::Grandparent, named("Jo", "Ray"), FamilySide::Maternal)});
  const auto l3 = plan_family_links(grand, {"p", "g", "f", "m1", "m2"});
  // The paternal grandparent is linked to the father although he comes later in the plan, so the
  // order of members does not matter.
  EXPECT_EQ(l3[1], (std::vector<FamilyLink>{{R::Grandparent, "p"}, {R::Father, "f"}}));
  // Bob is a child of "g" only; the two maternal grandparents are linked to each other as spouses.
  EXPECT_EQ(l3[2], (std::vector<FamilyLink>{{R::Father, "p"}, {R::Child, "g"}}));
  EXPECT_EQ(l3[3], (std::vector<FamilyLink>{{R::Grandparent, "p"}, {R::Spouse, "m2"}}))
      << "a maternal grandparent has no link to the father nor to a paternal grandparent";
}

TEST(FamilyPlan, ASharedSurnameIsNoAliasButAnOwnOneIs) {
  const auto plan = plan_of({member(FamilyRole::Father, named("Bob", "Lee", NameGender::Male)),
                             member(FamilyRole::Spouse, named("Sam", "Ray", NameGender::Male))});
  std::vector<std::string> person;
  for (const auto& a : family_member_aliases(plan, 0, "Ann Lee")) person.push_back(a.text);
  // "Lee" is shared with the father, so as an alias it would point to both; only the given name is
  // left. "Ray" belongs to the spouse alone and is kept below.
  EXPECT_EQ(person, std::vector<std::string>{"Ann"});
  std::vector<std::string> spouse;
  for (const auto& a : family_member_aliases(plan, 2, "Sam Ray")) spouse.push_back(a.text);
  EXPECT_EQ(spouse, (std::vector<std::string>{"Sam", "Ray"}));

  FamilyPlan nasab = plan;
  // Puts the patronym between the given and the family name, matching the title passed below, and
  // changes only the copy of the plan.
  nasab.members[1].name.parts.insert(nasab.members[1].name.parts.begin() + 1,
                                     {NamePartKind::Patronym, "bin Ali", std::nullopt, "ar"});
  for (const auto& a : family_member_aliases(nasab, 2, "Sam bin Ali Ray")) EXPECT_NE(a.text, "bin Ali");
}

}  // namespace
}  // namespace vorin
