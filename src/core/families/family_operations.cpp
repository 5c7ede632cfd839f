#include "core/families/family_operations.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "core/codex/codex_entry_operations.hpp"
#include "core/codex/codex_index_operations.hpp"
#include "core/codex/codex_refresh.hpp"
#include "core/families/family_journal.hpp"
#include "core/families/family_links.hpp"
#include "core/project/locked_operation.hpp"
#include "core/values/object_id.hpp"
#include "core/text/nonblank_title.hpp"

namespace vorin {
namespace {

bool is_symmetric(FamilyRelation relation) {
  return relation == FamilyRelation::Sibling || relation == FamilyRelation::Spouse ||
         relation == FamilyRelation::Cousin;
}

// The ids of the plan's persons: the existing entry's or a new one for the
// person, a new one for each member, none taken by a node or issued before.
std::vector<std::string> plan_ids(const ProjectState& state, const FamilyPlan& plan) {
  std::vector<std::string> ids;
  auto taken = [&](std::string_view id) {
    return state.store.nodes.count(std::string(id)) != 0 || std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  ids.push_back(plan.person.entry ? *plan.person.entry : new_object_id(taken));
  for (std::size_t i = 0; i < plan.members.size(); ++i) ids.push_back(new_object_id(taken));
  return ids;
}

// The links among `links` that name an entry already on disk (the existing
// person's, and those a run of the plan cut short made).
std::vector<FamilyLink> links_to_written(const ProjectState& state, const std::vector<FamilyLink>& links) {
  std::vector<FamilyLink> kept;
  for (const FamilyLink& link : links) {
    if (state.store.nodes.contains(link.of)) kept.push_back(link);
  }
  return kept;
}

// Writes the entries of the plan's new persons and the person's new links. So
// that a process ended at any point leaves no link to an entry that was never
// made, the new entries are first written linking only entries already on disk,
// and get the rest of their links once all of them are written (and flushed).
// Answers how many entries kept another program's saves instead of their links.
Result<std::uint32_t> write_family_entries(ProjectState& state, const FamilyPlan& plan,
                                           const std::vector<std::string>& ids) {
  const auto links = plan_family_links(plan, ids);
  std::vector<NewCodexEntry> requests;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (state.store.nodes.contains(ids[i])) continue;  // the existing person, or made by the run cut short
    const GeneratedName& name = i == 0 ? plan.person.name : plan.members[i - 1].name;
    NewCodexEntry request;
    request.kind = CodexKindRef::builtin(CodexKind::Character);
    request.title = TRY(nonblank_title(name.display));
    request.aliases = family_member_aliases(plan, i, request.title);
    request.name = name;
    request.family = links_to_written(state, links[i]);
    request.id = ids[i];
    requests.push_back(std::move(request));
  }
  if (!requests.empty()) TRY(create_codex_entries(state, requests));
  std::uint32_t skipped = 0;
  const auto link = [&](const std::string& id, const std::vector<FamilyLink>& own) -> Status {
    if (TRY(add_family_links_unless_changed(state, id, own)) == FamilyListWrite::changed_outside) ++skipped;
    return {};
  };
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i == 0 && plan.person.entry) continue;
    TRY(link(ids[i], links[i]));
  }
  if (plan.person.entry) TRY(link(*plan.person.entry, links[0]));
  return skipped;
}

}  // namespace

Result<FamilyCreated> family_create(OpenProject& project, const FamilyPlan& plan) {
  return run_locked_operation(project, ChangeReach::ProjectAnswered, [&](ProjectState& state) -> Result<FamilyCreated> {
    TRY(check_family_plan(plan));
    if (plan.person.entry) TRY(character_entry_path(state, *plan.person.entry));
    const std::vector<std::string> ids = family_journal_ids(state, plan).value_or(plan_ids(state, plan));
    // Without its record the family is still made, only not recognised if made again.
    const Status noted = family_journal_write(state, plan, ids);
    if (!noted.ok()) log_line("families: the record of the family being made not written: " + noted.error().display());
    const std::uint32_t skipped = TRY(write_family_entries(state, plan, ids));
    if (noted.ok()) family_journal_remove(state);
    refresh_codex_index(state, false);
    return FamilyCreated{ids, codex_list_locked(state), skipped};
  });
}

Result<std::vector<CodexEntry>> codex_family_link(OpenProject& project, std::string_view from_id,
                                                  FamilyRelation relation, std::string_view of_id) {
  return run_locked_operation(
      project, ChangeReach::ProjectAnswered, [&](ProjectState& state) -> Result<std::vector<CodexEntry>> {
        if (from_id == of_id) return AppError::invalid("a character cannot be their own relative");
        TRY(character_entry_path(state, from_id));
        const std::string of_path = TRY(character_entry_path(state, of_id));
        bool known = false;
        if (is_symmetric(relation)) {
          const auto other = TRY(read_entry_family_links(state, of_path));
          const FamilyLink back{relation, std::string(from_id)};
          known = other && std::find(other->begin(), other->end(), back) != other->end();
        }
        if (!known) TRY(add_family_links(state, from_id, {FamilyLink{relation, std::string(of_id)}}));
        refresh_codex_index(state, false);
        return codex_list_locked(state);
      });
}

Result<std::vector<CodexEntry>> codex_family_unlink(OpenProject& project, std::string_view a_id,
                                                    std::string_view b_id, std::optional<FamilyRelation> relation) {
  return run_locked_operation(
      project, ChangeReach::ProjectAnswered, [&](ProjectState& state) -> Result<std::vector<CodexEntry>> {
        TRY(character_entry_path(state, a_id));
        TRY(remove_family_ties(state, a_id, b_id, relation));
        if (character_entry_path(state, b_id).ok()) TRY(remove_family_ties(state, b_id, a_id, relation));
        refresh_codex_index(state, false);
        return codex_list_locked(state);
      });
}

}  // namespace vorin
