/*
 * Writes, finds again and deletes the record of a family in the making. The ids stand in a fixed
 * order, the person's first and then one for each member. Looking up the ids treats a record that
 * cannot be read, belongs to another plan or no longer fits as no record, so it never fails with
 * an error.
 */
#include "core/families/family_journal.hpp"

#include <algorithm>
#include <set>

#include "base/log_line.hpp"
#include "core/families/family_links.hpp"
#include "core/files/read_within_cap.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

// The folder part of kFamilyJournalPath; the two must change together, since the write creates
// only this folder.
constexpr std::string_view kJournalFolder = ".vorin/local";
constexpr std::uint64_t kJournalCap = 1024 * 1024;

// Each id once, the person's the existing entry's when the plan names one, and
// each either unused or a live character entry.
bool ids_still_fit(const ProjectState& state, const FamilyPlan& plan, const std::vector<std::string>& ids) {
  if (ids.size() != plan.members.size() + 1) return false;
  if (plan.person.entry && ids.front() != *plan.person.entry) return false;
  if (std::set<std::string>(ids.begin(), ids.end()).size() != ids.size()) return false;
  return std::all_of(ids.begin(), ids.end(), [&](const std::string& id) {
    // An id unknown to the store is still free. A known one must pass character_entry_path, which
    // also refuses entries in the trash.
    return id.empty() ? false : !state.store.nodes.contains(id) || character_entry_path(state, id).ok();
  });
}

}  // namespace

std::optional<std::vector<std::string>> family_journal_ids(const ProjectState& state, const FamilyPlan& plan) {
  // A regular file only, and never more than a record of the largest plan needs.
  auto text = project_files_read_within_cap_opt(state.files, kFamilyJournalPath, kJournalCap);
  if (!text.ok() || !text.value()) return std::nullopt;
  auto journal = read_json_text<FamilyJournal>(**text);
  if (!journal.ok()) {
    log_line("families: " + std::string(kFamilyJournalPath) + " does not read, ignored: " + journal.error().text());
    return std::nullopt;
  }
  // Plans are compared by their serialised form, so the layout of the file on disk makes no
  // difference.
  if (to_json_string(journal->plan) != to_json_string(plan)) return std::nullopt;
  if (!ids_still_fit(state, plan, journal->ids)) return std::nullopt;
  return std::move(journal->ids);
}

Status family_journal_write(ProjectState& state, const FamilyPlan& plan, const std::vector<std::string>& ids) {
  // The folder has to exist before the file can be written into it; a failure here ends the call
  // with nothing recorded.
  TRY(project_files_create_dirs_synced(state.files, kJournalFolder));
  return project_files_write_atomic(state.files, kFamilyJournalPath,
                                    to_json_string(FamilyJournal{plan, ids}, JsonLayout::pretty));
}

void family_journal_remove(ProjectState& state) {
  if (auto removed = project_files_remove_file(state.files, kFamilyJournalPath); !removed.ok()) {
    log_line("families: " + std::string(kFamilyJournalPath) + " not removed: " + removed.error().display());
  }
}

}  // namespace vorin
