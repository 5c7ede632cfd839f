#include "core/history/history_restore.hpp"

#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include "base/freed_memory.hpp"
#include "base/log_line.hpp"
#include "base/scratch_memory.hpp"
#include "core/files/path_component.hpp"
#include "core/files/project_files_batch.hpp"
#include "core/codex/codex_after_edit.hpp"
#include "core/editing/doc_load.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/documents/document.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/restore_journal.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"
#include "core/values/content_hash.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"
#include "core/project/open_project.hpp"

namespace vorin {

namespace {

constexpr std::string_view kReserved[] = {".git", ".vorin/conflicts", ".vorin/recovery", ".vorin/local", ".vorin/cache",
                                          ".vorin/ai"};

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

bool is_stats_path(std::string_view path) { return ascii_lower(path).starts_with(".vorin/stats/"); }

std::string folder_part(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// What the file held before the restore changed it (none: no file) and what the
// restore put there (none: it removed the file): views into the restore's plan and
// the blobs it read, which outlive the journal (at the large size a copy of each
// would hold the book twice more).
struct JournalEntry {
  std::string_view path;
  std::optional<std::string_view> before;
  std::optional<std::string_view> written;
};

std::optional<std::string> owned(const std::optional<std::string_view>& text) {
  if (!text) return std::nullopt;
  return std::string(*text);
}

// The file's bytes and the blob as git names them; both none counts as equal.
bool holds_blob(const std::optional<std::string_view>& bytes, const std::optional<git_oid>& blob) {
  if (!bytes || !blob) return !bytes && !blob;
  git_oid id;
  if (git_odb_hash(&id, bytes->data(), bytes->size(), GIT_OBJECT_BLOB) < 0) return false;
  return git_oid_equal(&id, &*blob) != 0;
}

// Puts back what each written or removed file held, newest first, over files
// that still hold what the restore put there.
void roll_back(ProjectFiles& files, const std::vector<JournalEntry>& journal) {
  for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
    const std::string path(it->path);
    const std::string shown = project_files_name_key(files, path);
    auto safe = is_safe_project_path(files, path);
    if (!safe.ok() || !safe.value()) {
      log_line("restore roll-back of " + shown + " skipped: its path runs through a link");
      continue;
    }
    auto undone = project_files_put_if_unchanged(files, it->path, owned(it->before), owned(it->written));
    if (!undone.ok()) {
      log_line("restore roll-back of " + shown + " failed: " + app_error_text(files, undone.error()));
    } else if (!undone.value()) {
      log_line("restore roll-back of " + shown + " skipped: another program changed it meanwhile");
    }
  }
}

void remove_emptied_folders(ProjectFiles& files, const std::vector<std::string>& removed) {
  for (const std::string& path : removed) {
    for (std::string folder = folder_part(path); !folder.empty(); folder = folder_part(folder)) {
      if (folder.find('/') == std::string::npos || is_reserved_path(folder)) break;
      auto safe = is_safe_project_path(files, folder);
      if (!safe.ok() || !safe.value()) break;
      auto entries = project_files_list_dir(files, folder);
      if (!entries.ok() || !entries.value().empty()) break;
      if (auto gone = project_files_remove_dir(files, folder); !gone.ok()) {
        log_line(project_files_name_key(files, folder) + " not removed: " + app_error_text(files, gone.error()));
        break;
      }
    }
  }
}

// False, with the log line, for a path a restore leaves alone: the program's
// or git's own, or one through a link.
Result<bool> may_touch(const ProjectFiles& files, const std::string& path, std::string_view verb) {
  const std::string shown = project_files_name_key(files, path) + " not " + std::string(verb);
  if (is_reserved_path(path)) {
    log_line(shown + ": it is Vorin's or Git's own");
    return false;
  }
  if (!TRY(is_safe_project_path(files, path))) {
    log_line(shown + ": its path runs through a link");
    return false;
  }
  return true;
}

bool same_blob(const LatestBlobs& latest, const VersionFile& file) {
  const auto found = latest.find(file.path);
  return found != latest.end() && git_oid_equal(&found->second, &file.blob) != 0;
}

// The bytes of the files a whole restore reads and writes, kept in its scratch memory.
using ScratchTexts = std::pmr::unordered_map<std::string_view, std::pmr::string>;

// The version's bytes of every file the latest version holds otherwise (keyed by
// views into `wanted`), read before the project is locked, so that no read of the
// repository holds it.
// Where the latest version holds the same bytes the pass writes nothing unless
// the file is missing when the project is locked (plan_restore looks then, and
// the write pass reads those few blobs late): no file is looked at twice.
Result<ScratchTexts> read_ahead(ProjectHistory& history, const std::vector<VersionFile>& wanted,
                                const LatestBlobs& latest, ScratchMemory& scratch) {
  ScratchTexts out(&scratch);
  for (const VersionFile& file : wanted) {
    if (is_reserved_path(file.path) || same_blob(latest, file)) continue;
    auto blob = read_blob(history, file.blob);
    if (!blob.ok()) return history_store_error(blob.error(), history.git_dir);
    out.emplace(file.path, std::string_view(blob.value()));
  }
  return out;
}

// One file a whole-project restore is to change: its path (a view into the version
// file lists), the version's blob for it (none: it is to be removed) and what it
// holds now (in the restore's scratch memory).
struct PlannedChange {
  std::string_view path;
  std::optional<git_oid> blob;
  std::optional<std::pmr::string> current;
};

// The file's bytes now, kept in the scratch memory; none: no file.
Result<std::optional<std::pmr::string>> read_current(const ProjectFiles& files, const std::string& path,
                                                     ScratchMemory& scratch) {
  std::optional<std::string> read = TRY(project_files_read_opt(files, path));
  if (!read) return std::optional<std::pmr::string>();
  return std::optional<std::pmr::string>(std::in_place, *read, &scratch);
}

// Whether files are there, told by one listing of each folder they are in.
class ListedFolders {
 public:
  explicit ListedFolders(const ProjectFiles& files) : files_(files) {}

  // Whether the folder's listing holds the file's name; none where the folder did
  // not list (missing, a link, unreadable) or is the project's own.
  std::optional<bool> lists(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || slash == 0) return std::nullopt;
    const std::string_view folder = path.substr(0, slash);
    // The files come folder by folder: the last folder's listing is looked up once.
    if (last_ == nullptr || last_folder_ != folder) {
      auto [at, fresh] = names_.try_emplace(std::string(folder));
      if (fresh) {
        if (auto names = project_files_taken_names(files_, at->first); names.ok()) {
          at->second.emplace(std::make_move_iterator(names->begin()), std::make_move_iterator(names->end()));
        }
      }
      last_folder_ = at->first;
      last_ = &at->second;
    }
    if (!*last_) return std::nullopt;
    return (*last_)->contains(std::string(path.substr(slash + 1)));
  }

 private:
  using Names = std::optional<std::unordered_set<std::string>>;
  const ProjectFiles& files_;
  std::unordered_map<std::string, Names> names_;  // its nodes, and so the views below, stay put
  std::string_view last_folder_;
  const Names* last_ = nullptr;
};

// The files to write, then the files to remove, with the log line of each file
// the restore leaves alone.
Result<std::vector<PlannedChange>> plan_restore(const ProjectFiles& files, const std::vector<VersionFile>& wanted,
                                                const LatestBlobs& latest,
                                                const std::vector<VersionFile>& latest_files,
                                                ScratchMemory& scratch) {
  std::vector<PlannedChange> plan;
  std::unordered_set<std::string_view> wanted_paths;
  for (const VersionFile& file : wanted) wanted_paths.insert(file.path);
  ListedFolders folders(files);
  for (const VersionFile& file : wanted) {
    // The latest version (the checkpoint just made) holds these bytes too: the file is
    // left as it is, read or not, unless it is missing. (A file taken for missing is
    // read and compared below, never written unseen.)
    if (same_blob(latest, file) && !is_reserved_path(file.path)) {
      const std::optional<bool> listed = folders.lists(file.path);
      if (listed.value_or(false)) continue;
      if (!listed) {
        auto there = project_files_stat(files, file.path);
        if (there.ok() && there.value()) continue;
      }
    }
    if (!TRY(may_touch(files, file.path, "restored"))) continue;
    std::optional<std::pmr::string> current = TRY(read_current(files, file.path, scratch));
    if (holds_blob(current, file.blob)) continue;
    if (!head_holds_current(latest, file.path, current)) {
      log_line(project_files_name_key(files, file.path) + " not restored: history does not hold it as it is now");
      continue;
    }
    plan.push_back(PlannedChange{file.path, file.blob, std::move(current)});
  }
  for (const VersionFile& file : latest_files) {
    if (wanted_paths.contains(file.path)) continue;
    if (!TRY(may_touch(files, file.path, "removed"))) continue;
    std::optional<std::pmr::string> current = TRY(read_current(files, file.path, scratch));
    if (!current) continue;
    if (!head_holds_current(latest, file.path, current)) {
      log_line(project_files_name_key(files, file.path) + " not removed: history does not hold it as it is now");
      continue;
    }
    plan.push_back(PlannedChange{file.path, std::nullopt, std::move(current)});
  }
  return plan;
}

void log_changed_outside(const ProjectFiles& files, std::string_view path, bool removal) {
  log_line(project_files_name_key(files, path) + (removal ? " not removed" : " not restored") +
           ": another program changed it while restoring");
}

// After the files changed: folders the removals emptied go, and the project
// file is read again when the restore changed it.
void settle_restored(ProjectState& state, const std::vector<std::string>& changed, const std::vector<std::string>& removed) {
  remove_emptied_folders(state.files, removed);
  if (std::find(changed.begin(), changed.end(), "vorin.yaml") == changed.end()) return;
  if (auto reloaded = project_reload_config(state); !reloaded.ok()) {
    log_line("vorin.yaml not reloaded after a restore: " + app_error_text(state.files, reloaded.error()));
  }
}

void remove_journal_logged(ProjectFiles& files) {
  if (auto gone = remove_restore_journal(files); !gone.ok()) {
    log_line("restore journal not removed: " + app_error_text(files, gone.error()));
  }
}

// The write and removal passes over the project, with roll-back on failure;
// what each file written or removed held before and after goes into `journal`
// (the blobs not read ahead are read into `late`, which keeps them for it), the
// paths of the files another program changed meanwhile into `kept`.
Status restore_files(ProjectState& state, ProjectHistory& history, RestoreJournal journal_on_disk,
                     const std::vector<PlannedChange>& plan,
                     const ScratchTexts& ahead,
                     std::unordered_map<std::string, std::string>& late, std::vector<JournalEntry>& journal,
                     std::unordered_set<std::string>& kept) {
  ProjectFiles& files = state.files;
  if (plan.empty()) return {};
  for (const PlannedChange& change : plan) journal_on_disk.paths.emplace_back(change.path);
  TRY(write_restore_journal(files, journal_on_disk));
  std::vector<std::string> removed;

  auto passes = [&]() -> Status {
    std::vector<FilePut> puts;
    puts.reserve(plan.size());
    for (const PlannedChange& change : plan) {
      FilePut put{change.path, std::nullopt, std::nullopt, true};
      if (change.current) put.current = *change.current;
      if (const auto read = ahead.find(change.path); change.blob && read != ahead.end()) {
        put.bytes = read->second;
      } else if (change.blob) {
        // A file removed since the read ahead: its blob is read now.
        auto blob = read_blob(history, *change.blob);
        if (!blob.ok()) return history_store_error(blob.error(), history.git_dir);
        put.bytes = late.insert_or_assign(std::string(change.path), std::move(blob).value()).first->second;
      }
      puts.push_back(put);
    }
    return project_files_put_batch(files, puts, [&](std::size_t i, bool made) {
      const PlannedChange& change = plan[i];
      if (!made) {
        log_changed_outside(files, change.path, !change.blob);
        kept.emplace(change.path);
        return;
      }
      std::optional<std::string_view> before;
      if (change.current) before = *change.current;
      journal.push_back(JournalEntry{change.path, before, puts[i].bytes});
      if (!change.blob) removed.emplace_back(change.path);
    });
  };

  auto done = passes();
  if (!done.ok()) {
    roll_back(files, journal);
    remove_journal_logged(files);
    (void)project_rescan(state);
    return done;
  }
  std::vector<std::string> changed;
  for (const JournalEntry& entry : journal) changed.emplace_back(entry.path);
  settle_restored(state, changed, removed);
  // The journal stays until the restore's version is made: a kill before that leaves the
  // next open to finish the restore and make the version.
  return {};
}

// The documents whose body hash differs between `before` (id to hash, the store
// before the restore) and the store now, in binder order, but those at paths
// another program changed meanwhile (its change, not the restore's).
std::vector<DocChange> changed_since(const ProjectState& state,
                                     const std::unordered_map<std::string, std::string>& before,
                                     const std::unordered_set<std::string>& kept) {
  std::vector<DocChange> changed;
  for (const std::string& id : store_doc_ids_in_binder_order(state.store)) {
    const StoredNode& node = state.store.nodes.at(id);
    if (kept.contains(node.path)) continue;
    const DocData* doc = node.doc();
    const auto found = before.find(id);
    if (found == before.end() || found->second != doc->hash) changed.push_back(DocChange{id, doc->hash, doc->counts});
  }
  return changed;
}

// The store brought to the files a whole restore changed, answering the
// documents whose body changed, in binder order. Where each file is a
// document's file that was there before and now holds that same document, its
// record is made from the bytes written, as a save makes it, and nothing else is
// read; any other change (a file made or removed, a folder file, the project
// file, a document whose id changed, a file another program changed meanwhile)
// takes the full rescan.
std::vector<DocChange> refresh_restored(ProjectState& state, const std::vector<JournalEntry>& journal,
                                        const std::unordered_set<std::string>& kept) {
  if (journal.empty() && kept.empty()) return {};
  // What the records loaded below held, for the comparison after a rescan.
  std::unordered_map<std::string, std::string> loaded_before;
  auto full = [&] {
    std::unordered_map<std::string, std::string> before;
    for (const auto& [id, node] : state.store.nodes) {
      if (const DocData* doc = node.doc()) before.emplace(id, doc->hash);
    }
    for (auto& [id, hash] : loaded_before) before.insert_or_assign(id, std::move(hash));
    (void)project_rescan(state);
    return changed_since(state, before, kept);
  };
  if (!kept.empty()) return full();
  struct Load {
    std::string id;
    DocRecord record;
    std::string_view bytes;
  };
  std::vector<Load> loads;
  for (const JournalEntry& entry : journal) {
    if (!entry.before || !entry.written) return full();
    std::optional<DocRecord> record = doc_record_of_bytes(entry.path, *entry.written);
    if (!record || !record->data.meta.id) return full();
    // The same document as the store holds at that path.
    auto node = store_find_node(state.store, *record->data.meta.id);
    if (!node.ok() || node.value()->doc() == nullptr || node.value()->path != entry.path) return full();
    loads.push_back(Load{*record->data.meta.id, std::move(*record), *entry.written});
  }
  std::vector<DocChange> changed;
  for (Load& load : loads) {
    const std::string hash = state.store.nodes.at(load.id).doc()->hash;
    if (!doc_load_record(state, load.id, std::move(load.record), load.bytes).ok()) return full();
    const DocData* doc = state.store.nodes.at(load.id).doc();
    if (doc->hash != hash) changed.push_back(DocChange{load.id, doc->hash, doc->counts});
    loaded_before.emplace(load.id, hash);
  }
  if (changed.size() > 1) {
    std::unordered_map<std::string_view, std::size_t> rank;
    const std::vector<std::string> order = store_doc_ids_in_binder_order(state.store);
    for (std::size_t i = 0; i < order.size(); ++i) rank.emplace(order[i], i);
    std::sort(changed.begin(), changed.end(),
              [&](const DocChange& a, const DocChange& b) { return rank.at(a.id) < rank.at(b.id); });
  }
  return changed;
}

// The version's files but the statistics; `from_index`: read from the index where
// it holds the version's tree (the latest version just made), not walked.
Result<std::vector<VersionFile>> listed_files(ProjectHistory& history, const git_oid& commit, bool from_index = false) {
  auto tree = commit_tree(history, commit);
  if (!tree.ok()) return history_store_error(tree.error(), history.git_dir);
  std::optional<std::vector<VersionFile>> held;
  if (from_index) held = index_files_of_tree(history, tree.value());
  if (!held) {
    auto all = version_files(history, tree.value());
    if (!all.ok()) return history_store_error(all.error(), history.git_dir);
    held = std::move(all).value();
  }
  std::vector<VersionFile> out;
  for (VersionFile& file : *held) {
    if (!is_stats_path(file.path)) out.push_back(std::move(file));
  }
  return out;
}

Result<std::optional<std::string>> title_of(ProjectHistory& history, const git_oid& commit) {
  auto version = read_version(history, commit);
  if (!version.ok()) return history_store_error(version.error(), history.git_dir);
  return version.value().title;
}

Result<std::optional<std::string>> body_at(ProjectHistory& history, const git_oid& commit, const std::string& id) {
  auto body = doc_body_at(history, commit, id);
  if (!body.ok()) return history_store_error(body.error(), history.git_dir);
  return std::move(body).value();
}

AppError not_in_version() { return AppError::not_found("this scene in that version"); }

// Puts a version's body into one document, keeping its front matter as on
// disk, while the latest version holds the file as it is and no other program
// saves it before the write; otherwise the file is left as it is (logged).
Result<std::optional<DocChange>> restore_doc_body(ProjectState& state, ProjectHistory& history, const std::string& id,
                                                  const std::string& body) {
  const StoredNode* node = TRY(project_find_node(state, id));
  const std::string path = node->path;
  const std::optional<std::string> current = TRY(project_files_read_opt(state.files, path));
  if (!current) return AppError::not_found(id);
  const std::string shown = project_files_name_key(state.files, path);
  if (!latest_version_holds(history, path, *current)) {
    log_line(shown + " not restored: history does not hold it as it is now");
    return std::optional<DocChange>();
  }
  BodyWrite written = TRY(write_doc_body(state, id, body, content_hash(read_document_lenient(*current).body)));
  if (written.changed_outside) log_changed_outside(state.files, path, false);
  return std::move(written.change);
}

// The restore's version: where the checkpoint before it compared the whole work
// tree and the restore knows every path it wrote since, only those are compared.
Result<RestoreResult> finish(HistoryContext& context, const std::optional<std::string>& title,
                             std::optional<Version> checkpoint_made, std::vector<DocChange> changed,
                             const std::optional<KnownChanges>& known = std::nullopt) {
  RestoreResult result;
  result.checkpoint = std::move(checkpoint_made);
  result.version = known ? TRY(make_version_after(context, VersionKind::Restore, title, *known))
                         : TRY(history_run_default(context, VersionKind::Restore, std::nullopt, title, false));
  result.changed = std::move(changed);
  ProjectGuard state = history_project_lock(context);
  result.tree = store_binder_tree(state->store);
  return result;
}

}  // namespace

bool is_reserved_path(std::string_view path) {
  const std::string lower = ascii_lower(path);
  for (std::string_view reserved : kReserved) {
    if (lower == reserved || (lower.starts_with(reserved) && lower.size() > reserved.size() &&
                              lower[reserved.size()] == '/')) {
      return true;
    }
  }
  return false;
}

Result<bool> is_safe_project_path(const ProjectFiles& files, std::string_view path) {
  if (path.empty() || path.find('\\') != std::string_view::npos) return false;
  std::vector<std::size_t> ends;
  for (std::size_t pos = 0;;) {
    const std::size_t slash = path.find('/', pos);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (!is_plain_path_component(path.substr(pos, end - pos), false)) return false;
    ends.push_back(end);
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  for (const std::size_t end : ends) {
    auto link = project_files_is_link(files, path.substr(0, end));
    // Nothing there: no link below it either.
    if (!link.ok() && link.error().os_error().code == ENOENT) return true;
    if (TRY(std::move(link))) return false;
  }
  return true;
}

bool head_holds_current(const LatestBlobs& latest, std::string_view path,
                        const std::optional<std::string_view>& current) {
  if (!current) return true;
  const auto found = latest.find(path);
  if (found == latest.end()) return false;
  git_oid id;
  if (git_odb_hash(&id, current->data(), current->size(), GIT_OBJECT_BLOB) < 0) return false;
  return git_oid_equal(&id, &found->second) != 0;
}

bool latest_version_holds(ProjectHistory& history, const std::string& path, const std::string& text) {
  const auto head = history_head_commit(history);
  if (!head) return false;
  auto tree = commit_tree(history, *head);
  if (!tree.ok()) return false;
  auto entry = history_find_entry(history, tree.value(), path);
  if (!entry.ok() || !entry.value()) return false;
  return head_holds_current({{path, *entry.value()}}, path, text);
}

Result<RestoreResult> restore_version(HistoryContext& context, std::string_view version_id,
                                      const std::optional<std::string>& doc_id) {
  const git_oid commit = TRY(parse_version_id(version_id));
  HistoryGuard guard(context);
  ProjectHistory* history = context.history.get();
  if (history == nullptr) return history_io_error(kHistoryUnavailable);
  if (!commit_exists(*history, commit)) return unknown_version_error();

  if (doc_id) {
    {
      ProjectGuard state = history_project_lock(context);
      const StoredNode* node = TRY(project_find_node(*state, *doc_id));
      if (node->doc() == nullptr) return AppError::invalid(*doc_id + " is a folder");
    }
    if (!TRY(body_at(*history, commit, *doc_id))) return not_in_version();
    std::optional<Version> made = TRY(checkpoint(context, CheckpointReason::BeforeRestore));
    const std::optional<std::string> title = TRY(title_of(*history, commit));
    const std::optional<std::string> body = TRY(body_at(*history, commit, *doc_id));
    if (!body) return not_in_version();
    std::vector<DocChange> changed;
    {
      ProjectGuard state = history_project_lock(context);
      if (auto change = TRY(restore_doc_body(*state, *history, *doc_id, *body))) changed.push_back(std::move(*change));
    }
    return finish(context, title, std::move(made), std::move(changed));
  }

  MadeVersion before_restore = TRY(checkpoint_compared(context, CheckpointReason::BeforeRestore));
  std::optional<Version> made = std::move(before_restore.version);
  const std::optional<std::string> title = TRY(title_of(*history, commit));
  const std::vector<VersionFile> wanted = TRY(listed_files(*history, commit));
  std::vector<VersionFile> latest_files;
  if (const auto head = history_head_commit(*history)) latest_files = TRY(listed_files(*history, *head, true));
  LatestBlobs latest;
  for (const VersionFile& file : latest_files) latest.emplace(file.path, file.blob);
  // Declared before what views into it, so that it is given back after them.
  ScratchMemory scratch;
  const auto ahead = TRY(read_ahead(*history, wanted, latest, scratch));

  std::vector<DocChange> changed;
  bool journaled = false;
  std::optional<KnownChanges> known;
  {
    ProjectGuard state = history_project_lock(context);
    const std::vector<PlannedChange> plan = TRY(plan_restore(state->files, wanted, latest, latest_files, scratch));
    RestoreJournal journal{oid_text(commit), std::nullopt, {}};
    if (const auto head = history_head_commit(*history)) journal.latest = oid_text(*head);
    std::unordered_map<std::string, std::string> late;
    std::vector<JournalEntry> done;
    std::unordered_set<std::string> kept;
    const std::uint64_t written_from = context.write_counter->load();
    TRY(restore_files(*state, *history, std::move(journal), plan, ahead, late, done, kept));
    journaled = !plan.empty();
    // The lock is held: every write counted since is the restore's own, to a planned path.
    if (before_restore.compared_at) {
      known = KnownChanges{*before_restore.compared_at + (context.write_counter->load() - written_from), {}};
      known->paths.reserve(plan.size());
      for (const PlannedChange& change : plan) known->paths.emplace_back(change.path);
    }
    changed = refresh_restored(*state, done, kept);
  }
  auto finished = finish(context, title, std::move(made), std::move(changed), known);
  // Made or not, the version ends the restore: a journal left behind would have the next open
  // write the version's files again over what the writer types from now on.
  if (journaled) {
    ProjectGuard state = history_project_lock(context);
    remove_journal_logged(state->files);
  }
  return finished;
}


void finish_interrupted_restore(HistoryContext& context) {
  ProjectHistory* history = context.history.get();
  if (history == nullptr) return;
  std::optional<std::string> title;
  {
    ProjectGuard state = history_project_lock(context);
    ProjectFiles& files = state->files;
    // A journal write cut short leaves only its temporary file.
    if (auto at = project_files_resolve(files, restore_journal_path()); at.ok()) files.fs->remove_stale_temps(*at);
    auto read = read_restore_journal(files);
    if (!read.ok()) {
      log_line("restore journal not read: " + app_error_text(files, read.error()));
      return;
    }
    if (!read.value()) return;
    const RestoreJournal& journal = *read.value();
    auto tree_of = [&](const std::string& id) -> std::optional<git_oid> {
      auto commit = parse_version_id(id);
      if (!commit.ok() || !commit_exists(*history, commit.value())) return std::nullopt;
      auto tree = commit_tree(*history, commit.value());
      if (!tree.ok()) return std::nullopt;
      return tree.value();
    };
    const std::optional<git_oid> wanted = tree_of(journal.version);
    const std::optional<git_oid> latest = journal.latest ? tree_of(*journal.latest) : std::nullopt;
    if (!wanted || (journal.latest && !latest)) {
      log_line("interrupted restore not finished: the history no longer holds its versions");
      return;
    }
    auto at = [&](const std::optional<git_oid>& tree, const std::string& path) -> Result<std::optional<git_oid>> {
      if (!tree) return std::optional<git_oid>();
      auto entry = history_find_entry(*history, *tree, path);
      if (!entry.ok()) return history_store_error(entry.error(), history->git_dir);
      return std::move(entry).value();
    };
    // Each file is taken on to what the version holds when it still holds what
    // the latest version held; one that already does is done; any other file is
    // another program's since and stays.
    auto finish_files = [&]() -> Status {
      std::vector<std::string> changed;
      std::vector<std::string> removed;
      for (const std::string& path : journal.paths) {
        if (is_stats_path(path) || !TRY(may_touch(files, path, "restored"))) continue;
        const std::optional<git_oid> after = TRY(at(wanted, path));
        const std::optional<git_oid> before = TRY(at(latest, path));
        const std::optional<std::string> current = TRY(project_files_read_opt(files, path));
        // The temporary files of writes the kill cut short.
        files.fs->remove_stale_temps(TRY(project_files_resolve(files, path)));
        if (holds_blob(current, after)) continue;
        if (!holds_blob(current, before)) {
          log_changed_outside(files, path, !after);
          continue;
        }
        std::optional<std::string> bytes;
        if (after) {
          auto blob = read_blob(*history, *after);
          if (!blob.ok()) return history_store_error(blob.error(), history->git_dir);
          bytes = std::move(blob).value();
        }
        if (!TRY(project_files_put_if_unchanged(files, path, bytes, current))) {
          log_changed_outside(files, path, !after);
          continue;
        }
        changed.push_back(path);
        if (!after) removed.push_back(path);
      }
      settle_restored(*state, changed, removed);
      return {};
    };
    if (auto done = finish_files(); !done.ok()) {
      log_line("interrupted restore not finished: " + app_error_text(files, done.error()));
      (void)project_rescan(*state);
      return;
    }
    (void)project_rescan(*state);
    if (auto gone = remove_restore_journal(files); !gone.ok()) {
      log_line("restore journal not removed: " + app_error_text(files, gone.error()));
      return;
    }
    log_line("an interrupted restore was finished");
    if (auto commit = parse_version_id(journal.version); commit.ok()) {
      if (auto named = title_of(*history, commit.value()); named.ok()) title = std::move(named).value();
    }
  }
  if (auto made = history_run_default(context, VersionKind::Restore, std::nullopt, title, false); !made.ok()) {
    log_line("restore version not made: " + made.error().display());
  }
}

Result<RestoreResult> history_restore(OpenProject& project, const std::optional<std::string>& doc_id,
                                      const std::string& version_id) {
  auto result = restore_version(*project.history, version_id, doc_id);
  refresh_codex_after_edit(project);
  // A restore over many files read the version's bytes and the files' own: give back that peak.
  if (result.ok() && result->changed.size() >= kLargeChangeFiles) return_freed_memory();
  return result;
}

}  // namespace vorin
