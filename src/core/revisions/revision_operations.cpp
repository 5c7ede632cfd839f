/*
 * Carries out the revision commands under the project lock. Starting and listing pass straight to
 * the round functions, while marks and comparisons set a text against stored baselines. Marks are
 * computed after the lock is released. Ending makes a checkpoint first and then removes the round
 * folders.
 */
#include "core/revisions/revision_operations.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "base/utf8.hpp"
#include "core/documents/document.hpp"
#include "core/project/open_project.hpp"
#include "core/history/text_diff.hpp"
#include "core/history/version_making.hpp"
#include "core/revisions/revision_marks.hpp"
#include "core/revisions/revision_rounds.hpp"
#include "core/revisions/round_file.hpp"

namespace vorin {

Result<RevisionStatus> revision_start(OpenProject& project) {
  ProjectGuard state = project_lock(project);
  return start_revision_round(*state);
}

Result<RevisionStatus> revision_status(OpenProject& project) {
  ProjectGuard state = project_lock(project);
  return revision_rounds_load(state->files);
}

Result<RevisionMarks> revision_marks(OpenProject& project, const std::string& id, const std::string& body) {
  // Shared ownership keeps these states alive after the lock is released, even if the cache is
  // cleared while the marks are being computed.
  std::vector<std::shared_ptr<const RoundState>> states;
  {
    ProjectGuard state = project_lock(project);
    const StoredNode* node = TRY(store_find_node(state->store, id));
    if (node->is_folder() || !store_is_within(state->store, id, state->store.root_id)) return new_named_lists(id);
    states = TRY(revision_state_load(*state));
  }
  RevisionMarks answer = new_named_lists(id);
  if (states.empty()) return answer;
  std::vector<RevisionRoundInput> inputs;
  for (const auto& round : states) {
    const auto baseline = round->baselines.find(id);
    // The inputs point into the round states, so `states` must stay in place until the marks are
    // parsed.
    inputs.push_back(RevisionRoundInput{round->round, baseline == round->baselines.end() ? nullptr : &baseline->second,
                                        &round->paragraphs});
    answer.rounds.push_back(round->round);
  }
  answer.marks = parse_revision_marks(body, std::move(inputs));
  return answer;
}

Result<Diff> revision_compare(OpenProject& project, const std::string& id, std::uint32_t round,
                              DiffGranularity granularity) {
  ProjectGuard state = project_lock(project);
  const RevisionStatus status = TRY(revision_rounds_load(state->files));
  // Unlisted rounds are turned away here, so a missing baseline below means that a listed round
  // has none for this document. The old text is then empty.
  if (std::none_of(status.rounds.begin(), status.rounds.end(), [&](const RevisionRound& r) { return r.n == round; }))
    return AppError::not_found("revision " + std::to_string(round));
  const StoredNode* node = TRY(store_find_node(state->store, id));
  if (node->is_folder()) return AppError::invalid(id + " is a folder");
  const auto baseline =
      TRY(project_files_read_regular_opt(state->files, revision_round_dir(round) + "/" + id + ".md", kDocumentReadCap));
  const std::string old_text = baseline ? lossy_utf8(*baseline) : std::string();
  const auto file = TRY(project_files_read_regular_opt(state->files, node->path, kDocumentReadCap));
  if (!file) return AppError::not_found(id);
  // Baselines are stored without front matter, so it is taken off the saved document too.
  const std::string new_text = lossy_utf8(read_document_lenient(*file).body);
  return diff_for_history(old_text, new_text, granularity);
}

Result<RevisionEnded> revision_end(OpenProject& project) {
  HistoryGuard history(*project.history);
  RevisionEnded ended;
  {
    ProjectGuard state = history_project_lock(history.context());
    ended.status = TRY(revision_rounds_load(state->files));
  }
  if (ended.status.rounds.empty() && ended.status.unreadable.empty()) return ended;
  // If the checkpoint fails, the error returns before any round has been removed.
  ended.checkpoint = TRY(forced_checkpoint_if_ready(history.context(), CheckpointReason::BeforeRevisionEnd));
  // The project lock was free during the checkpoint, so the rounds are loaded again instead of
  // relying on the first look.
  ProjectGuard state = history_project_lock(history.context());
  round_states_of(*state).clear();
  // Every round goes, also one whose round file no longer reads.
  const RevisionStatus before = TRY(revision_rounds_load(state->files));
  std::vector<std::uint32_t> rounds = before.unreadable;
  for (const RevisionRound& round : before.rounds) rounds.push_back(round.n);
  // Joins both lists in number order: unreadable 2 with listed 1 and 3 gives 1, 2, 3. A failure at
  // 2 would leave 2 and 3 to a later call.
  std::sort(rounds.begin(), rounds.end());
  for (const std::uint32_t n : rounds) TRY(revision_file_remove(state->files, revision_round_dir(n)));
  log_line("revising finished: every round removed");
  ended.status = TRY(revision_rounds_load(state->files));
  return ended;
}

}  // namespace vorin
