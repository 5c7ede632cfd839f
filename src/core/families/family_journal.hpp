#pragma once
// The record of a family being made: the plan and the ids given to its persons,
// written before the first entry and removed once the last link is. Making the
// same plan again after a run that was cut short takes the same ids, so that it
// finishes that family (the entries made keep their files, the rest are made
// and every link is completed) instead of making a second one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_form.hpp"
#include "base/result.hpp"
#include "core/families/family_plan.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

inline constexpr std::string_view kFamilyJournalPath = ".vorin/local/family-create.json";

struct FamilyJournal {
  FamilyPlan plan;
  std::vector<std::string> ids;
};

constexpr auto json_form(JsonFormOf<FamilyJournal>) {
  return json_record("FamilyJournal", json_field("plan", &FamilyJournal::plan),
                     json_field("ids", &FamilyJournal::ids));
}

// The ids a run of this same plan gave before it was cut short: when the journal
// holds this plan and each of its ids is still free or a live character entry.
// None otherwise (no journal, another plan, or one that no longer fits).
std::optional<std::vector<std::string>> family_journal_ids(const ProjectState& state, const FamilyPlan& plan);

// Records the plan and its ids, durably, before anything of the family is written.
Status family_journal_write(ProjectState& state, const FamilyPlan& plan, const std::vector<std::string>& ids);

// Removes the record once the family is whole; a failure is only logged.
void family_journal_remove(ProjectState& state);

}  // namespace vorin
