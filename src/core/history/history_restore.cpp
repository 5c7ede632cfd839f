#include "core/history/history_project_lock.hpp"
#include "core/history/history_restore.hpp"

#include <cerrno>
#include <unordered_set>

#include "base/log_line.hpp"
#include "core/binder/path_component.hpp"
#include "core/documents/doc_operations.hpp"
#include "core/history/history_listing.hpp"
#include "core/history/version_making.hpp"
#include "core/history/version_reading.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_rescan.hpp"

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

struct JournalEntry {
  std::string path;
  std::optional<std::string> before;
};

void roll_back(ProjectFiles& files, const std::vector<JournalEntry>& journal) {
  for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
    const std::string shown = project_files_name_key(files, it->path);
    auto safe = is_safe_project_path(files, it->path);
    if (!safe.ok() || !safe.value()) {
      log_line("restore roll-back of " + shown + " skipped: its path runs through a link");
      continue;
    }
    Status undone;
    if (!it->before) {
      undone = project_files_remove_file(files, it->path);
    } else {
      const std::string folder = folder_part(it->path);
      if (!folder.empty()) {
        auto entry = project_files_stat(files, folder);
        if (!entry.ok() || !entry.value()) undone = project_files_create_dir_all(files, folder);
      }
      if (undone.ok()) undone = project_files_write_recorded(files, it->path, *it->before);
    }
    if (!undone.ok()) log_line("restore roll-back of " + shown + " failed: " + app_error_text(files, undone.error()));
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

bool same_blob(const std::unordered_map<std::string, git_oid>& latest, const VersionFile& file) {
  const auto found = latest.find(file.path);
  return found != latest.end() && git_oid_equal(&found->second, &file.blob) != 0;
}

// The version's bytes of every file the write pass may write, read before the
// project is locked, so that no read of the repository holds it: the files the
// latest version holds otherwise, and those missing now. (Where the latest
// version holds the same bytes and the file is there, the pass writes nothing.)
Result<std::unordered_map<std::string, std::string>> read_ahead(ProjectHistory& history,
                                                                 const std::vector<VersionFile>& wanted,
                                                                 const std::unordered_map<std::string, git_oid>& latest) {
  std::unordered_map<std::string, std::string> out;
  for (const VersionFile& file : wanted) {
    if (is_reserved_path(file.path)) continue;
    if (same_blob(latest, file)) {
      auto entry = history.fs->stat(history.root / file.path);
      if (entry.ok() && entry.value()) continue;
    }
    auto blob = read_blob(history, file.blob);
    if (!blob.ok()) return history_store_error(blob.error(), history.git_dir);
    out.emplace(file.path, std::move(blob).value());
  }
  return out;
}

// The write and removal passes over the project, with roll-back on failure.
Status restore_files(ProjectState& state, ProjectHistory& history, const std::vector<VersionFile>& wanted,
                     const std::unordered_map<std::string, std::string>& ahead,
                     const std::unordered_map<std::string, git_oid>& latest,
                     const std::vector<VersionFile>& latest_files) {
  ProjectFiles& files = state.files;
  std::vector<JournalEntry> journal;
  std::vector<std::string> removed;
  std::unordered_set<std::string> wanted_paths;
  for (const VersionFile& file : wanted) wanted_paths.insert(file.path);

  auto passes = [&]() -> Status {
    for (const VersionFile& file : wanted) {
      const std::string shown = project_files_name_key(files, file.path);
      if (!TRY(may_touch(files, file.path, "restored"))) continue;
      const std::optional<std::string> current = TRY(project_files_read_opt(files, file.path));
      const auto read = ahead.find(file.path);
      std::string late;  // a file removed since the read ahead
      if (read == ahead.end() && current) {
        // The latest version holds the same bytes: equal, or not held as it is now.
        if (!head_holds_current(latest, file.path, current)) {
          log_line(shown + " not restored: history does not hold it as it is now");
        }
        continue;
      }
      if (read == ahead.end()) {
        auto blob = read_blob(history, file.blob);
        if (!blob.ok()) return history_store_error(blob.error(), history.git_dir);
        late = std::move(blob).value();
      }
      const std::string& bytes = read != ahead.end() ? read->second : late;
      if (current && *current == bytes) continue;
      if (!head_holds_current(latest, file.path, current)) {
        log_line(shown + " not restored: history does not hold it as it is now");
        continue;
      }
      const std::string folder = folder_part(file.path);
      if (!folder.empty() && !TRY(project_files_stat(files, folder))) TRY(project_files_create_dir_all(files, folder));
      TRY(project_files_write_recorded(files, file.path, bytes));
      journal.push_back(JournalEntry{file.path, current});
    }
    for (const VersionFile& file : latest_files) {
      if (wanted_paths.contains(file.path)) continue;
      const std::string shown = project_files_name_key(files, file.path);
      if (!TRY(may_touch(files, file.path, "removed"))) continue;
      const std::optional<std::string> current = TRY(project_files_read_opt(files, file.path));
      if (!current) continue;
      if (!head_holds_current(latest, file.path, current)) {
        log_line(shown + " not removed: history does not hold it as it is now");
        continue;
      }
      TRY(project_files_remove_file(files, file.path));
      journal.push_back(JournalEntry{file.path, current});
      removed.push_back(file.path);
    }
    return {};
  };

  if (auto done = passes(); !done.ok()) {
    roll_back(files, journal);
    (void)project_rescan(state);
    return done;
  }
  remove_emptied_folders(files, removed);
  for (const JournalEntry& entry : journal) {
    if (entry.path != "vorin.yaml") continue;
    if (auto reloaded = project_reload_config(state); !reloaded.ok()) {
      log_line("vorin.yaml not reloaded after a restore: " + app_error_text(files, reloaded.error()));
    }
    break;
  }
  return {};
}

Result<std::vector<VersionFile>> listed_files(ProjectHistory& history, const git_oid& commit) {
  auto tree = commit_tree(history, commit);
  if (!tree.ok()) return history_store_error(tree.error(), history.git_dir);
  auto all = version_files(history, tree.value());
  if (!all.ok()) return history_store_error(all.error(), history.git_dir);
  std::vector<VersionFile> out;
  for (VersionFile& file : all.value()) {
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

Result<RestoreResult> finish(HistoryContext& context, const std::optional<std::string>& title,
                             std::optional<Version> checkpoint_made, std::vector<DocChange> changed) {
  RestoreResult result;
  result.checkpoint = std::move(checkpoint_made);
  result.version = TRY(history_run_default(context, VersionKind::Restore, std::nullopt, title, false));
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

bool head_holds_current(const std::unordered_map<std::string, git_oid>& latest, const std::string& path,
                        const std::optional<std::string>& current) {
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
      if (auto change = TRY(write_doc_body(*state, *doc_id, *body))) changed.push_back(std::move(*change));
    }
    return finish(context, title, std::move(made), std::move(changed));
  }

  std::optional<Version> made = TRY(checkpoint(context, CheckpointReason::BeforeRestore));
  const std::optional<std::string> title = TRY(title_of(*history, commit));
  const std::vector<VersionFile> wanted = TRY(listed_files(*history, commit));
  std::vector<VersionFile> latest_files;
  if (const auto head = history_head_commit(*history)) latest_files = TRY(listed_files(*history, *head));
  std::unordered_map<std::string, git_oid> latest;
  for (const VersionFile& file : latest_files) latest.emplace(file.path, file.blob);

  const auto ahead = TRY(read_ahead(*history, wanted, latest));

  std::vector<DocChange> changed;
  {
    ProjectGuard state = history_project_lock(context);
    std::unordered_map<std::string, std::string> hashes;
    for (const auto& [id, node] : state->store.nodes) {
      if (const DocData* doc = node.doc()) hashes.emplace(id, doc->hash);
    }
    TRY(restore_files(*state, *history, wanted, ahead, latest, latest_files));
    (void)project_rescan(*state);
    for (const std::string& id : store_doc_ids_in_binder_order(state->store)) {
      const DocData* doc = state->store.nodes.at(id).doc();
      const auto before = hashes.find(id);
      if (before == hashes.end() || before->second != doc->hash) changed.push_back(DocChange{id, doc->hash, doc->counts});
    }
  }
  return finish(context, title, std::move(made), std::move(changed));
}

}  // namespace vorin
