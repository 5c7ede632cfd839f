/*
 * Turns the current work tree into a version: pending saves are flushed, the tree is committed,
 * the checkpoint clock is moved on and an event naming the changed documents is queued. The public
 * functions differ in kind, reason, title, force and locking, and they all end in one shared
 * routine. The history lock is the outer one, with the project lock taken briefly inside it.
 * Functions that take no history guard themselves work on state that guard protects, so their
 * callers must hold it.
 */
#include "core/history/version_making.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/freed_memory.hpp"
#include "base/log_line.hpp"
#include "core/history/commit_version.hpp"
#include "core/history/history_repository.hpp"
#include "core/history/version_reading.hpp"
#include "core/stats/project_flush.hpp"
#include "platform/unicode/trim.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

namespace {

// The project lock is let go on return, because the commit routine takes it again for itself.
void flush_pending_saves(HistoryContext& context) {
  ProjectGuard state = history_project_lock(context);
  project_flush_due(*state);
}

// A title that is blank after trimming counts as no title.
std::optional<std::string> trimmed_title(const std::optional<std::string>& title) {
  if (!title) return std::nullopt;
  const std::string_view trimmed = trim_white_space(*title);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// The ids of the documents the new version changed against the previous one:
// those of the new version in its order, then those it no longer holds by id.
// Both lists stay in the history's cache while this runs, so views into them do.
GitResult<std::vector<std::string>> changed_docs(ProjectHistory& history, const std::optional<git_oid>& before,
                                                 const git_oid& after) {
  // Declared outside the block because the map below holds pointers and views into this list until
  // the end.
  std::shared_ptr<const std::vector<DocAtVersion>> old_list;
  std::unordered_map<std::string_view, const DocAtVersion*> old_docs;
  // Without a previous version the map stays empty, and every document counts as changed.
  if (before) {
    const git_oid tree = TRY(commit_tree(history, *before));
    old_list = TRY(version_docs(history, tree));
    old_docs.reserve(old_list->size());
    for (const DocAtVersion& doc : *old_list) old_docs.emplace(doc.id, &doc);
  }
  std::vector<std::string> out;
  const git_oid tree = TRY(commit_tree(history, after));
  const auto docs = TRY(version_docs(history, tree));
  std::unordered_set<std::string_view> present;
  present.reserve(docs->size());
  for (const DocAtVersion& doc : *docs) {
    present.insert(doc.id);
    const auto found = old_docs.find(doc.id);
    // A document counts as changed when its id is new, its path moved or its stored content
    // differs.
    if (found == old_docs.end() || found->second->path != doc.path ||
        git_oid_equal(&found->second->blob, &doc.blob) == 0) {
      out.push_back(doc.id);
    }
  }
  std::vector<std::string> gone;
  for (const auto& [id, doc] : old_docs) {
    if (!present.contains(id)) gone.emplace_back(id);
  }
  // The map has no fixed order, so sorting makes the result repeatable. With A, B, C before and a
  // changed A and a new D after, the result is A, D, B, C.
  std::sort(gone.begin(), gone.end());
  out.insert(out.end(), std::make_move_iterator(gone.begin()), std::make_move_iterator(gone.end()));
  return out;
}

// An empty result without an error means that no version was made, either because a folder
// operation is under way or because the commit step had nothing to record.
Result<MadeVersion> made_version(HistoryContext& context, VersionKind kind, std::optional<CheckpointReason> reason,
                                 std::optional<std::string> title, std::optional<std::string> origin, bool force,
                                 const KnownChanges* known, bool write_index = true) {
  ProjectHistory* history = context.history.get();
  if (history == nullptr) return history_io_error(kHistoryUnavailable);
  const DateTime now = context.clock->now_local();
  // Read before the commit, so that a write landing while files are compared shows up as a moved
  // counter afterwards.
  const std::uint64_t generation = context.write_counter->load();
  // A rename or folder removal is under way: the work tree is not settled yet.
  if (context.folder_op_counter && context.folder_op_counter->load() % 2 == 1) return MadeVersion{};
  // Must be read before the commit moves the head, or the new version would be compared with
  // itself.
  const std::optional<git_oid> before = history_head_commit(*history);
  {
    ProjectGuard state = history_project_lock(context);
    history->redact_paths = state->files.redact_logs;
  }

  CommitRequest request{std::move(title), context.device, std::move(origin), now, reason, kind, force, std::nullopt,
                        write_index};
  // Anything written besides the known paths moved the counter: then every file is compared.
  if (known && known->generation == generation) request.compare_only = known->paths;
  auto committed = commit_version(*history, request);
  // A lock left behind by a dead process would block every commit. The commit is tried once more,
  // and just when the sweep removed something.
  if (!committed.ok() && committed.error().is_locked()) {
    if (sweep_stale_locks(*history->fs, history->git_dir, kStaleLockAge, false) > 0) {
      committed = commit_version(*history, request);
    }
  }
  if (!committed.ok()) {
    if (committed.error().is_locked()) {
      committed = locked_history_error(*history->fs, history->git_dir, committed.error());
    }
    AppError failed = history_store_error(committed.error(), history->git_dir);
    context.last_error = std::make_shared<HistoryErrorRecord>(HistoryErrorRecord{failed.display(), TroubleStore{}});
    return failed;
  }
  // A successful commit clears the old error, but files that could not be read put a notice in its
  // place. With three of them the text names the first and adds "(and 2 more)".
  context.last_error.reset();
  if (!history->unreadable.empty()) {
    std::string text = unreadable_notice(*history, history->unreadable.front());
    if (history->unreadable.size() > 1) text += " (and " + std::to_string(history->unreadable.size() - 1) + " more)";
    context.last_error = std::make_shared<HistoryErrorRecord>(HistoryErrorRecord{std::move(text), std::nullopt});
  }

  CheckpointClock& clock = context.checkpoints;
  // Records the counter value from before the commit, not the present one. If it was 41 and a save
  // made it 42 meanwhile, 41 is stored and that save starts a new stretch of changes now.
  clock.committed = generation;
  clock.pending = false;
  if (context.write_counter->load() != generation) {
    clock.first_change = now;
  } else {
    clock.first_change.reset();
  }

  MadeVersion made;
  // Set when every file was compared, even if no version came of it; a comparison limited to known
  // paths says nothing about the rest of the tree.
  if (!request.compare_only) made.compared_at = generation;
  if (!committed.value()) return made;
  const git_oid commit = *committed.value();
  auto version = list_version(*history, commit);
  if (!version.ok()) return history_store_error(version.error(), history->git_dir);
  auto docs = changed_docs(*history, before, commit);
  if (!docs.ok()) return history_store_error(docs.error(), history->git_dir);
  if (docs->size() >= kLargeChangeFiles) {
    // Trims the caches after a large change. A failed lookup of the tree is passed over, since the
    // version itself is already made.
    if (auto tree = commit_tree(*history, commit); tree.ok()) forget_other_versions(*history, tree.value());
  }
  // The event gets a copy of the version, so it must be queued before the version is moved into
  // the result.
  context.outbox.push_back(
      ProjectEvent::of<ProjectEventKind::Committed>(Committed{version.value(), std::move(docs).value()}));
  made.version = std::move(version).value();
  return made;
}

}  // namespace

Result<std::optional<Version>> make_version(HistoryContext& context, VersionKind kind,
                                            std::optional<CheckpointReason> reason, std::optional<std::string> title,
                                            std::optional<std::string> origin, bool force) {
  return TRY(made_version(context, kind, reason, std::move(title), std::move(origin), force, nullptr)).version;
}

// The known paths narrow the comparison just while the write counter still equals the generation
// they were collected at; otherwise the whole tree is compared.
Result<std::optional<Version>> make_version_after(HistoryContext& context, VersionKind kind,
                                                  std::optional<std::string> title, const KnownChanges& known) {
  return TRY(made_version(context, kind, std::nullopt, std::move(title), std::nullopt, false, &known)).version;
}

Result<std::optional<Version>> history_run_default(HistoryContext& context, VersionKind kind,
                                                   std::optional<CheckpointReason> reason,
                                                   std::optional<std::string> title, bool force) {
  return make_version(context, kind, reason, std::move(title), std::nullopt, force);
}

// Being without a history gives an empty result here, where the plain variant returns an error.
// Pending saves are not flushed.
Result<std::optional<Version>> make_version_if_ready(HistoryContext& context, VersionKind kind,
                                                     std::optional<std::string> title) {
  if (context.history == nullptr) return std::optional<Version>();
  return history_run_default(context, kind, std::nullopt, std::move(title), false);
}

Result<std::optional<Version>> checkpoint(HistoryContext& context, CheckpointReason reason) {
  flush_pending_saves(context);
  return history_run_default(context, VersionKind::Checkpoint, reason, std::nullopt, false);
}

// Unlike the plain checkpoint it passes false for writing the index, and hands back the generation
// of the comparison along with the version.
Result<MadeVersion> checkpoint_compared(HistoryContext& context, CheckpointReason reason) {
  flush_pending_saves(context);
  return made_version(context, VersionKind::Checkpoint, reason, std::nullopt, std::nullopt, false, nullptr, false);
}

Result<std::optional<Version>> checkpoint_if_ready(HistoryContext& context, CheckpointReason reason) {
  if (context.history == nullptr) return std::optional<Version>();
  return checkpoint(context, reason);
}

Result<std::optional<Version>> forced_checkpoint_if_ready(HistoryContext& context, CheckpointReason reason) {
  if (context.history == nullptr) return std::optional<Version>();
  flush_pending_saves(context);
  return history_run_default(context, VersionKind::Checkpoint, reason, std::nullopt, true);
}

Result<std::optional<Version>> record_apply_version_locked(HistoryContext& context, std::optional<std::string> title,
                                                           std::optional<std::string> origin) {
  // Done before the title is passed on, so a blank one is stored as none.
  title = trimmed_title(title);
  if (context.history == nullptr) return std::optional<Version>();
  flush_pending_saves(context);
  return make_version(context, VersionKind::Apply, std::nullopt, std::move(title), std::move(origin), false);
}

Result<std::optional<Version>> record_apply_version(HistoryContext& context, std::optional<std::string> title,
                                                    std::optional<std::string> origin) {
  // Takes the history lock itself; a caller that already holds it uses the locked variant.
  HistoryGuard guard(context);
  return record_apply_version_locked(context, std::move(title), std::move(origin));
}

Result<std::optional<Version>> history_checkpoint(HistoryContext& context, CheckpointReason reason) {
  HistoryGuard guard(context);
  return checkpoint(context, reason);
}

void checkpoint_on_close(HistoryContext& context) {
  HistoryGuard guard(context);
  if (context.history == nullptr) return;
  // Closing goes on whatever happens, so a failure is logged and not returned.
  if (auto made = checkpoint(context, CheckpointReason::Close); !made.ok()) {
    log_line("close checkpoint failed: " + made.error().display());
  }
}

Status checkpoint_in_background(HistoryContext& context) {
  if (!context.alive || !context.alive->load()) return {};
  {
    ProjectGuard state = history_project_lock(context);
    // Forces the saves out before waiting for the history lock, so they reach the disk even if
    // that wait is long.
    project_flush_forced(*state);
  }
  HistoryGuard guard(context);
  // Checked again because the project may have closed while this thread waited for the lock.
  if (context.history == nullptr || !context.alive->load()) return {};
  TRY(checkpoint(context, CheckpointReason::Blur));
  return {};
}

Result<Version> history_snapshot(HistoryContext& context, std::optional<std::string> title) {
  title = trimmed_title(title);
  HistoryGuard guard(context);
  flush_pending_saves(context);
  const std::optional<Version> made =
      TRY(history_run_default(context, VersionKind::Snapshot, std::nullopt, title, true));
  ProjectHistory* history = context.history.get();
  if (history == nullptr) return history_io_error(kHistoryUnavailable);
  // A snapshot promises a version, so an empty result is an error here; it occurs when a folder
  // operation is under way, for example.
  if (!made) return history_io_error(kHistoryStoreFailed);
  auto commit = parse_version_id(made->id);
  if (!commit.ok()) return history_io_error(kHistoryStoreFailed);
  auto cached = read_version(*history, commit.value());
  if (!cached.ok()) return history_store_error(cached.error(), history->git_dir);
  // The tag carries the commit's own time, read back from the version, rather than a second
  // reading of the clock.
  if (auto tagged = tag_snapshot(*history, commit.value(), title, cached.value().time, context.device); !tagged.ok()) {
    return history_store_error(tagged.error(), history->git_dir);
  }
  return *made;
}

}  // namespace vorin
