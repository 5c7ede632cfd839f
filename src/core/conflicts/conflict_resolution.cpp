/*
 * Carries out a choice for one conflict in phases that can be resumed after an interruption.
 * prepare saves recovery copies, writes the planned text to a twin file and records a Progress;
 * apply moves the twin onto the target, record_history rescans and makes a version, and clean_up
 * removes the copy's files. The record on disk names the phase reached, so a later choice picks up
 * there. The history lock is taken before the project lock and held throughout, while the project
 * lock is dropped around the making of versions, after which the instance is checked again.
 */
#include "core/conflicts/conflict_resolution.hpp"

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/codex/codex_after_edit.hpp"
#include "core/conflicts/conflict_arrival.hpp"
#include "core/conflicts/conflict_copies.hpp"
#include "core/conflicts/conflict_names.hpp"
#include "core/conflicts/conflict_plan.hpp"
#include "core/conflicts/conflict_refusal.hpp"
#include "core/conflicts/conflict_store_names.hpp"
#include "core/documents/document.hpp"
#include "core/editing/safety_copy_names.hpp"
#include "core/project/open_project.hpp"
#include "core/history/history_restore.hpp"
#include "core/history/version_making.hpp"
#include "core/values/content_hash.hpp"
#include "core/project/project_rescan.hpp"

namespace vorin {

namespace {

constexpr std::string_view kRecoveryStore = ".vorin/recovery";

Status require_safe(const ProjectFiles& files, std::string_view path) {
  if (!TRY(is_safe_project_path(files, path))) return no_safe_place();
  return {};
}

// An absent path counts as success, so an interrupted clean-up can run again from its start. Links
// are looked for separately and removed the same way.
Status remove_if_present(ProjectFiles& files, std::string_view path) {
  TRY(require_safe(files, path));
  if (TRY(project_files_stat(files, path)) || TRY(project_files_is_link(files, path)))
    TRY(project_files_remove_file(files, path));
  return {};
}

Status write_progress(ProjectFiles& files, const Progress& progress) {
  const std::string path = resolve_file_path(progress.info.id);
  TRY(require_safe(files, path));
  return project_files_write_recorded(files, path, progress_text(progress));
}

// One choice in progress: the history lock held throughout, the project lock
// held for every step but the versions.
class Resolver {
 public:
  Resolver(OpenProject& project, HistoryContext& context, std::string instance, std::string id,
           std::optional<std::string> revision, Resolution resolution)
      : project_(project),
        context_(context),
        instance_(std::move(instance)),
        id_(std::move(id)),
        revision_(std::move(revision)),
        resolution_(std::move(resolution)) {
    lock_.emplace(history_project_lock(context_));
  }

  ProjectState& state() { return **lock_; }
  ProjectFiles& files() { return state().files; }

  // The instance and the compared set, as at the start of the choice.
  Status check_open() {
    TRY(check_project_instance(state(), instance_));
    // Once the id has been compared, a choice has to name the revision it was based on; without
    // one it is refused.
    if (!revision_ && state().compared_conflicts.contains(id_)) return stale_comparison();
    return {};
  }

  std::string own_instance() { return state().open_context ? state().open_context->instance : std::string(); }

  Result<ConflictOutcome> choose(bool prepared_only) {
    TRY(check_open());
    ConflictCase conflict = TRY(compare_conflict_copy(state(), id_));
    bool twin = false;
    // The twin matters only in the Prepared phase. In later phases it stays false, which leads
    // below to resuming the saved choice and not to replacing it.
    if (conflict.progress && conflict.progress->phase == ResolvePhase::Prepared)
      twin = TRY(saved_twin_present(files(), id_));
    const bool merged = std::holds_alternative<ResolutionMerged>(resolution_);
    if (revision_ && merged && conflict.info.kind == ConflictKind::Folder && !(conflict.progress && !twin))
      return no_safe_place();
    const auto same_prepared = [&] {
      return conflict.progress && twin && conflict.progress->base == conflict.fingerprint &&
             conflict.progress->resolution == resolution_;
    };
    if (prepared_only && !same_prepared()) return stale_comparison();
    const std::string token = conflict_revision(conflict, own_instance());
    // The revision that began the saved choice is accepted too, so repeating the same request
    // after an interruption is not refused merely because the token has changed since.
    if (revision_ && *revision_ != token && !(conflict.progress && *revision_ == conflict.progress->request_revision))
      return stale_comparison();
    if (conflict.copy_is_link) {
      TRY(plan_resolution(conflict, state(), resolution_));
      return drop_linked_copy(conflict);
    }

    Progress progress;
    if (same_prepared()) {
      progress = *conflict.progress;
    } else if (conflict.progress && twin) {
      // Replacing a saved choice takes the current revision; the one that began it is not enough
      // here.
      if (revision_ && *revision_ != token) return stale_comparison();
      // Planned before anything is cleared, so a refused new choice leaves the saved one in place.
      TRY(plan_resolution(conflict, state(), resolution_));
      TRY(clear_saved_resolution(files(), id_));
      conflict.progress.reset();
      progress = TRY(prepare(conflict, token));
    } else if (conflict.progress) {
      // Without a twin to discard, the text may already be at the target, so only the same
      // resolution may go on.
      if (conflict.progress->resolution != resolution_) return stale_comparison();
      progress = *conflict.progress;
    } else {
      progress = TRY(prepare(conflict, token));
    }
    return run_phases(std::move(progress));
  }

 private:
  // Keeping mine over a copy that is a link: nothing of it was ever read, nothing
  // in the project changes; the link itself goes with the copy's own files.
  Result<ConflictOutcome> drop_linked_copy(const ConflictCase& conflict) {
    const std::string kept = kept_copy_path(id_);
    TRY(remove_if_present(files(), kept + ".json"));
    TRY(remove_if_present(files(), kept_text_link_path(kept)));
    TRY(project_files_remove_link(files(), kept));
    TRY(remove_if_present(files(), join_rel_path(kConflictStore, notice_name(id_))));
    TRY(project_files_sync_dir(files(), kConflictStore));
    Progress dropped;
    dropped.info = conflict.info;
    return finish(dropped, true);
  }

  Result<Progress> prepare(const ConflictCase& seen, const std::string& token) {
    TRY(plan_resolution(seen, state(), resolution_));
    // The version is made without the project lock, so files and state may change meanwhile; the
    // instance, the comparison and the plan are all taken afresh afterwards.
    lock_.reset();
    TRY(checkpoint_if_ready(context_, CheckpointReason::BeforeResolve));
    lock_.emplace(history_project_lock(context_));
    TRY(check_open());
    ConflictCase conflict = TRY(compare_conflict_copy(state(), id_));
    if (conflict.fingerprint != seen.fingerprint || conflict.progress) return stale_comparison();
    const std::optional<std::string> planned = TRY(plan_resolution(conflict, state(), resolution_));

    const std::string twin = resolve_data_path(id_);
    TRY(require_safe(files(), twin));
    // A twin can be left from a run that stopped before its record was written.
    TRY(remove_if_present(files(), twin));
    // Keeping mine passes the plan even without a kept copy, but the copy's text is needed below
    // for its hash.
    if (!conflict.theirs) return stale_comparison();

    Progress progress;
    progress.info = conflict.info;
    progress.resolution = resolution_;
    progress.request_revision = token;
    progress.base = conflict.fingerprint;
    if (planned) progress.after = content_hash(*planned);
    if (planned && conflict.info.kind == ConflictKind::Doc && conflict.info.doc_id) {
      const DocRecord record =
          doc_record_with_hash({}, {}, std::string(read_document_lenient(*planned).body));
      progress.written_doc = DocChange{*conflict.info.doc_id, record.data.hash, record.data.counts};
    }
    progress.saved = content_hash(*conflict.theirs);
    progress.phase = ResolvePhase::Prepared;

    // clean_up deletes the kept copy, so its text is saved first unless the target will hold
    // exactly the same.
    if (!planned || *planned != *conflict.theirs) TRY(save_recovery_copy(files(), id_, *conflict.theirs));
    // The target's old text needs a copy only if it is about to be replaced and the latest version
    // does not hold it.
    if (planned && conflict.mine && !target_in_history(conflict.info.path, *conflict.mine))
      TRY(save_recovery_copy(files(), "previous-" + id_, *conflict.mine));
    if (planned) TRY(project_files_write_recorded(files(), twin, *planned));

    // Another program may have written while the copies were made; the twin is then dropped and no
    // record is left.
    ConflictCase again = TRY(compare_conflict_copy(state(), id_));
    if (again.fingerprint != conflict.fingerprint) {
      TRY(remove_if_present(files(), twin));
      return stale_comparison();
    }
    // Written last: from here on the choice counts as begun, with its twin and recovery copies
    // already in place.
    TRY(write_progress(files(), progress));
    return progress;
  }

  bool target_in_history(const std::string& path, const std::string& text) {
    return context_.history && latest_version_holds(*context_.history, path, text);
  }

  // Whether the target holds exactly the text of `hash`.
  Result<bool> target_holds(const std::string& path, const std::string& hash) {
    if (path.empty() || is_reserved_path(path) || !TRY(is_safe_project_path(files(), path))) return false;
    auto text = TRY(project_files_read_regular_opt(files(), path));
    return text && content_hash(*text) == hash;
  }

  // Brings the planned text to the target, or finds that an earlier run already did. No twin means
  // it was moved or there was nothing to write; a twin with another hash, beside a target with the
  // planned hash, means the two were swapped but not tidied up; otherwise the move is still to be
  // made.
  Status apply(Progress& progress) {
    const std::string twin_path = resolve_data_path(id_);
    TRY(require_safe(files(), twin_path));
    const std::optional<std::string> twin = TRY(project_files_read_regular_opt(files(), twin_path));
    const std::string& target = progress.info.path;
    if (!twin) {
      // Nothing left to write: the twin reached the target before an interruption,
      // unless the target holds something else. Then the kept copy stays with its
      // record and the recovery copies, for the writer to compare and choose again.
      if (progress.after && !TRY(target_holds(target, *progress.after))) {
        TRY(clear_saved_resolution(files(), id_));
        return stale_comparison();
      }
    } else if (progress.after && content_hash(*twin) != *progress.after && TRY(target_holds(target, *progress.after))) {
      // The twin reached the target, and what it displaced was left in the twin's
      // place before an interruption: the target's text before is in the history
      // or the recovery copies.
      TRY(project_files_remove_file(files(), twin_path));
    } else {
      ConflictCase conflict = TRY(compare_conflict_copy(state(), id_));
      if (!conflict.safe_target || is_reserved_path(conflict.info.path) || conflict.info.path != target ||
          !TRY(is_safe_project_path(files(), target)))
        return no_safe_place();
      if (conflict.fingerprint != progress.base || content_hash(*twin) != progress.after) return stale_comparison();
      if (conflict.info.kind == ConflictKind::Folder && !conflict.mine && state().first_sync_pending)
        return AppError::sync_wait(std::string(kWaitingForSync));
      // Only over the text the comparison saw: a save by another program since then stays,
      // and the choice is to be made again on a new comparison.
      if (conflict.mine) {
        if (!TRY(project_files_rename_if(files(), twin_path, target, *twin, *conflict.mine))) return stale_comparison();
      } else {
        // No target was there when compared, so one that has appeared since must not be
        // overwritten.
        if (TRY(project_files_stat(files(), target))) return stale_comparison();
        TRY(project_files_rename(files(), twin_path, target));
      }
    }
    // The directories are flushed before the record says Applied, so that the record does not get
    // ahead of the move. If only writing the record fails, the next run finds no twin and a target
    // with the planned hash, and carries on.
    if (!target.empty()) TRY(project_files_sync_dir(files(), split_parent(target).first));
    TRY(project_files_sync_dir(files(), kConflictStore));
    progress.phase = ResolvePhase::Applied;
    return write_progress(files(), progress);
  }

  Status record_history(Progress& progress) {
    if (progress.after) {
      const bool reloaded = progress.info.path == "vorin.yaml" && TRY(project_reload_config(state()));
      // The version has to include the new text, so it waits for a finished rescan; until then the
      // record stays at Applied and the next choice tries again.
      if (!project_rescan(state()) || state().rescan_pending) return AppError::retry(std::string(kNeedsAnotherTry));
      // The program's own write reaches no watcher: the front end hears of the new settings here.
      if (reloaded)
        state().queued_events.push_back(
            ProjectEvent::of<ProjectEventKind::ProjectReloaded>(project_snapshot_locked(state())));
      lock_.reset();
      // Untitled: the summary says what it is, and the conflict's title names a document.
      auto version = make_version_if_ready(context_, VersionKind::Resolve, std::nullopt);
      lock_.emplace(history_project_lock(context_));
      // The error is looked at only after the lock is back, because run_phases and finish still
      // use the state.
      progress.version = TRY(std::move(version));
      TRY(check_project_instance(state(), instance_));
    }
    progress.phase = ResolvePhase::HistoryDone;
    return write_progress(files(), progress);
  }

  Status clean_up(const Progress& progress) {
    const std::string kept = kept_copy_path(id_);
    TRY(require_safe(files(), kept));
    // A kept copy whose text changed since prepare was not saved by this choice, so it stays; one
    // already gone is accepted, as after an interrupted clean-up.
    if (auto text = TRY(project_files_read_regular_opt(files(), kept)); text && content_hash(*text) != progress.saved)
      return stale_comparison();
    TRY(remove_if_present(files(), kept + ".json"));
    TRY(remove_if_present(files(), kept_text_link_path(kept)));
    TRY(remove_if_present(files(), kept));
    TRY(remove_if_present(files(), join_rel_path(kConflictStore, notice_name(id_))));
    TRY(remove_if_present(files(), resolve_data_path(id_)));
    TRY(project_files_sync_dir(files(), kConflictStore));
    // The saved resolution goes last: until it is gone, the next choice resumes here.
    TRY(remove_if_present(files(), resolve_file_path(id_)));
    if (auto synced = project_files_sync_dir(files(), kConflictStore); !synced.ok())
      log_line("conflict store not flushed: " + synced.error().short_text());
    return {};
  }

  // Works through the phases from where `progress` stands.
  Result<ConflictOutcome> run_phases(Progress progress) {
    // Each step moves the phase on, so a new choice passes through all three and a resumed one
    // enters where it stopped. A failure in apply is returned as an error; later ones are logged
    // and reported as pending clean-up, because the target is settled by then.
    if (progress.phase == ResolvePhase::Prepared) TRY(apply(progress));
    Status later;
    if (progress.phase == ResolvePhase::Applied) later = record_history(progress);
    if (later.ok() && progress.phase == ResolvePhase::HistoryDone) later = clean_up(progress);
    if (!later.ok()) log_line("conflict cleanup pending: " + later.error().short_text());
    if (!lock_) lock_.emplace(history_project_lock(context_));
    return finish(progress, later.ok());
  }

  Result<ConflictOutcome> finish(const Progress& progress, bool cleaned) {
    if (cleaned) state().compared_conflicts.erase(id_);
    ConflictResolved result;
    std::optional<ConflictList> list = list_sync_conflicts(state());
    // The choice has already taken effect, so a list that cannot be built gives an empty one
    // marked incomplete, not an error.
    if (!list) {
      list = ConflictList{own_instance(), state().conflict_counter, {}, true};
      result.list_incomplete = true;
    }
    result.conflicts = list->conflicts;
    result.version = progress.version;
    if (progress.after && progress.written_doc) result.changed.push_back(*progress.written_doc);
    result.tree = store_binder_tree(state().store);
    result.instance = own_instance();
    if (state().conflict_counter != 0) result.sequence = state().conflict_counter;
    if (progress.after) {
      // Read back from disk, since another program may have written after the move; a failed read
      // counts as not written.
      auto holds = target_holds(progress.info.path, *progress.after);
      result.wrote_target = holds.ok() && holds.value();
    }
    lock_.reset();
    // The Codex follows the written text.
    refresh_codex_after_edit(project_);
    if (cleaned) return ConflictOutcome(ConflictApplied{std::move(*list), std::move(result)});
    return ConflictOutcome(ConflictCleanupPending{std::move(*list), std::move(result)});
  }

  OpenProject& project_;
  HistoryContext& context_;
  std::optional<ProjectGuard> lock_;
  std::string instance_;
  std::string id_;
  std::optional<std::string> revision_;
  Resolution resolution_;
};

}  // namespace

// Tries the plain name, then puts "-2", "-3" and so on between stem and extension, until a name is
// free or a file already holds the same text. Repeating an interrupted choice thus adds no second
// copy, and an older copy with other text is passed over.
Result<std::string> save_recovery_copy(ProjectFiles& files, std::string_view name, std::string_view text) {
  TRY(require_safe(files, kRecoveryStore));
  TRY(project_files_create_dir_all(files, kRecoveryStore));
  const auto [stem, extension] = split_stem_extension(name);
  for (std::uint64_t n = 1;; ++n) {
    const std::string candidate = n == 1 ? std::string(name)
                                         : std::string(stem) + "-" + std::to_string(n) + std::string(extension);
    const std::string path = join_rel_path(kRecoveryStore, candidate);
    if (!TRY(is_safe_project_path(files, path))) continue;
    const bool link = TRY(project_files_is_link(files, path));
    const auto entry = TRY(project_files_stat(files, path));
    bool holds = false;
    if (!link && entry && entry->is_file) {
      auto there = TRY(project_files_read_regular_opt(files, path));
      holds = there && *there == text;
    }
    if (!holds && (link || entry)) continue;
    if (!holds) TRY(project_files_write_recorded(files, path, text));
    // Flushed even when the text was already there, since the run that wrote it may have stopped
    // before its flush; ".vorin" follows because the recovery directory may be new in it.
    TRY(project_files_sync_dir(files, kRecoveryStore));
    TRY(project_files_sync_dir(files, ".vorin"));
    return path;
  }
}

// The record goes first and is flushed before the twin is removed. In the other order an
// interruption could leave a Prepared record without a twin, which apply takes for a text already
// moved.
Status clear_saved_resolution(ProjectFiles& files, std::string_view id) {
  TRY(remove_if_present(files, resolve_file_path(id)));
  TRY(project_files_sync_dir(files, kConflictStore));
  return remove_if_present(files, resolve_data_path(id));
}

// The first check answers a wrong instance without waiting for the history lock. Its block
// releases the project lock before the history lock is taken, which keeps the order of history
// first; the Resolver checks the instance again.
Result<ConflictOutcome> choose_conflict(OpenProject& project, const std::string& instance, std::string_view id,
                                        const std::optional<std::string>& revision, const Resolution& resolution,
                                        bool prepared_only) {
  {
    ProjectGuard state = project_lock(project);
    TRY(check_project_instance(*state, instance));
  }
  HistoryGuard history(*project.history);
  Resolver resolver(project, *project.history, instance, std::string(id), revision, resolution);
  return resolver.choose(prepared_only);
}

// Drops a saved choice that has not reached the target and returns the comparison without it. It
// needs the same resolution, the current revision and a twin still present; without the twin the
// text may already have been moved.
Result<ConflictCompare> conflict_discard(OpenProject& project, const std::string& instance, std::string_view id,
                                         const std::string& revision, const Resolution& resolution) {
  HistoryGuard history(*project.history);
  ProjectGuard state = history_project_lock(*project.history);
  TRY(check_project_instance(*state, instance));
  ConflictCase conflict = TRY(compare_conflict_copy(*state, id));
  const std::string own = state->open_context ? state->open_context->instance : std::string();
  if (!conflict.progress || conflict.progress->phase != ResolvePhase::Prepared ||
      conflict.progress->resolution != resolution || revision != conflict_revision(conflict, own))
    return stale_comparison();
  if (!TRY(saved_twin_present(state->files, id))) return stale_comparison();
  TRY(clear_saved_resolution(state->files, id));
  conflict.progress.reset();
  return conflict_compare_body(*state, instance, DiffGranularity::Word, conflict);
}

// Turns an error into a ConflictRefused with its reason, so the caller gets an ok result either
// way.
Result<ConflictOutcome> conflict_choose(OpenProject& project, const std::string& instance, std::string_view id,
                                        const std::string& revision, const Resolution& resolution,
                                        bool prepared_only) {
  auto outcome = choose_conflict(project, instance, id, revision, resolution, prepared_only);
  if (outcome.ok()) return outcome;
  return ConflictOutcome(ConflictRefused{instance, refusal_reason_of(outcome.error())});
}

// Passes no revision, so it is refused once the id is in the compared set. A clean-up still
// pending counts as success here.
Result<ConflictResolved> conflict_resolve(OpenProject& project, const std::string& instance, std::string_view id,
                                          const Resolution& resolution) {
  ConflictOutcome outcome = TRY(choose_conflict(project, instance, id, std::nullopt, resolution, false));
  if (auto* applied = std::get_if<ConflictApplied>(&outcome)) return std::move(applied->result);
  if (auto* pending = std::get_if<ConflictCleanupPending>(&outcome)) return std::move(pending->result);
  return stale_comparison();
}

}  // namespace vorin
