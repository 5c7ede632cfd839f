#pragma once
// A family plan: a person and up to 30 relatives, each with a role and a
// generated name. The checks a plan must pass, the family links each person's
// entry receives, and the aliases of the entries made for them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/codex/alias.hpp"
#include "core/codex/codex_entry.hpp"
#include "core/codex/family_link.hpp"
#include "core/families/family_records.hpp"
#include "core/names/generated_name.hpp"

namespace vorin {

struct FamilyPerson {
  GeneratedName name;
  std::optional<std::string> entry;  // an existing character entry standing for the person
};

constexpr auto json_form(JsonFormOf<FamilyPerson>) {
  return json_record("FamilyPerson", json_field("name", &FamilyPerson::name),
                     json_field("entry", &FamilyPerson::entry));
}

struct FamilyPlan {
  FamilyPerson person;
  std::vector<FamilyMember> members;
};

constexpr auto json_form(JsonFormOf<FamilyPlan>) {
  return json_record("FamilyPlan", json_field("person", &FamilyPlan::person),
                     json_field("members", &FamilyPlan::members));
}

// What making a plan's entries answers: the ids of the plan's persons (the
// person first, then the members in order), the entry list afterwards, and how
// many entries were left without their new links because another program kept
// saving them while they were written (kept as it saved them).
struct FamilyCreated {
  std::vector<std::string> ids;
  std::vector<CodexEntry> entries;
  std::uint32_t skipped = 0;
};

constexpr auto json_form(JsonFormOf<FamilyCreated>) {
  return json_record("FamilyCreated", json_field("ids", &FamilyCreated::ids),
                     json_field("entries", &FamilyCreated::entries), json_field("skipped", &FamilyCreated::skipped));
}

// Nothing, or `invalid` with the first failing check's message.
Status check_family_plan(const FamilyPlan& plan);

// For each plan person (0 the person, then the members in order) the links
// its entry receives, given one id per plan person.
std::vector<std::vector<FamilyLink>> plan_family_links(const FamilyPlan& plan, const std::vector<std::string>& ids);

// The aliases of the entry made for plan person `index`: those of a generated
// name, less its patronyms and the family names it shares with another person.
std::vector<Alias> family_member_aliases(const FamilyPlan& plan, std::size_t index, const std::string& title);

}  // namespace vorin
