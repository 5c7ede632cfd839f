/*
 * Finds out whether a project lies in a synced folder, works out where its repository outside the
 * project belongs, copies the project's ".git" there and later removes the old one.
 * move_history_out builds and checks the copy under a staging name, writes "vorin.movedFrom" into
 * its configuration and renames it into place. That mark is the state the two halves share:
 * settle_moved_history acts only while it is there, and clears it once the old ".git" is gone or
 * is judged to be another one. The old ".git" is renamed to the leftover path before it is
 * deleted, so a deletion cut short can be finished by a later call.
 */
#include "core/history/history_move.hpp"

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "base/log_line.hpp"
#include "core/binder/file_names.hpp"
#include "core/history/commit_message.hpp"
#include "core/values/content_hash.hpp"
#include "core/project/project_file.hpp"
#include "core/project/sync_root.hpp"

namespace vorin {

namespace {

// Looked for by name in the project folder and its parents. A file and a folder count alike, as
// only the entry's presence is asked for.
constexpr std::array<std::string_view, 8> kSyncMarkers = {
    ".dropbox", ".dropbox.cache", ".stfolder", ".tmp.drivedownload", ".tmp.driveupload", ".shortcut-targets-by-id",
    ".owncloudsync.log", ".csync_journal.db"};

// Relative to the project folder, so parking the old ".git" is a rename inside the project.
constexpr std::string_view kLeftover = ".vorin/cache/history-moved-out";

// A stat that fails counts as absent here. Code that must tell the two apart calls fs.stat itself.
bool exists(ProjectFs& fs, const Path& path) {
  auto entry = fs.stat(path);
  return entry.ok() && entry.value().has_value();
}

// The cloud-storage layouts below the home folder.
enum class LayoutAnswer { Found, NotFound, Stop };

// Steps through the components of the base and the folder together; when the base runs out, the
// folder's next component names the sync root. With home "/Users/a", the folder
// "/Users/a/Library/CloudStorage/X/novel" gives "/Users/a/Library/CloudStorage/X". `out` is set
// only with Found.
LayoutAnswer layout_root(const Path& home, const Path& folder, std::string& out) {
  for (const char* base_name : {"Mobile Documents", "CloudStorage"}) {
    const Path base = home / "Library" / base_name;
    auto b = base.begin();
    auto f = folder.begin();
    bool inside = true;
    for (; b != base.end(); ++b, ++f) {
      if (b->empty()) continue;
      if (f == folder.end() || *f != *b) {
        inside = false;
        break;
      }
    }
    // The folder is the base itself, with or without a trailing "/" (which reads as an empty last
    // component): there is no component left to name a root.
    if (!inside || f == folder.end() || f->empty()) continue;
    const Path candidate = base / *f;
    if (!candidate.has_filename() || !candidate.has_parent_path()) return LayoutAnswer::Stop;
    out = candidate.string();
    return LayoutAnswer::Found;
  }
  return LayoutAnswer::NotFound;
}

// A configuration that does not open and a key that is not found both come back as an empty
// optional, so callers see "no value" and no error.
GitResult<std::optional<std::string>> config_string(const Path& config_file, const char* key) {
  git_config* raw = nullptr;
  if (git_config_open_ondisk(&raw, config_file.c_str()) < 0) return std::optional<std::string>();
  GitConfig config(raw);
  git_buf value = GIT_BUF_INIT;
  const int found = git_config_get_string_buf(&value, config.get(), key);
  std::optional<std::string> out;
  // Copied out first, because disposing of the buffer frees the text.
  if (found == 0 && value.ptr != nullptr) out = std::string(value.ptr);
  git_buf_dispose(&value);
  return out;
}

// Writes straight to the file, with no repository open. Unlike config_string, it reports a failure
// to open.
GitStatus config_set_string(const Path& config_file, const char* key, const std::string& value) {
  git_config* raw = nullptr;
  TRY(git_check(git_config_open_ondisk(&raw, config_file.c_str())));
  GitConfig config(raw);
  return git_check(git_config_set_string(config.get(), key, value.c_str()));
}

GitResult<GitRepo> open_exactly(const Path& folder) {
  git_repository* raw = nullptr;
  // Without NO_SEARCH libgit2 would climb to the parent folders and could open a repository that
  // merely encloses this one.
  TRY(git_check(git_repository_open_ext(&raw, folder.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr)));
  return GitRepo(raw);
}

// The remotes named in the configuration ("remote.<name>.url" or ".pushurl"). Walked by
// hand: libgit2 1.5's git_remote_list matches every entry with a regular expression whose
// match data it never frees when the entry does not match, tens of kilobytes per entry.
GitResult<std::size_t> remote_count(git_repository* repo) {
  git_config* raw = nullptr;
  TRY(git_check(git_repository_config_snapshot(&raw, repo)));
  const GitConfig config(raw);
  // A set, so that a remote with both a url and a pushurl counts once. "remote.origin.url" has 17
  // characters; less 7 for the prefix and 4 for the suffix, 6 remain: "origin".
  std::set<std::string, std::less<>> names;
  const auto take = [](const git_config_entry* entry, void* payload) -> int {
    const std::string_view name = entry->name;
    constexpr std::string_view kPrefix = "remote.";
    for (const std::string_view suffix : {std::string_view(".url"), std::string_view(".pushurl")}) {
      // The size test comes first because prefix and suffix could share a dot. "remote.url" has 10
      // characters, fewer than 7 + 4, yet it starts and ends as asked; the length passed to substr
      // would wrap below zero.
      if (name.size() > kPrefix.size() + suffix.size() && name.starts_with(kPrefix) && name.ends_with(suffix)) {
        static_cast<std::set<std::string, std::less<>>*>(payload)->emplace(
            name.substr(kPrefix.size(), name.size() - kPrefix.size() - suffix.size()));
      }
    }
    return 0;
  };
  TRY(git_check(git_config_foreach(config.get(), take, &names)));
  return names.size();
}

void log_not_vorins() { log_line("the project's .git was not made by vorin: left where it is"); }

// True when the repository looks like one this program made.
GitResult<bool> made_by_vorin(ProjectFs& fs, const Path& dot_git, git_repository* repo) {
  // Two tests: info/attributes must equal kInfoAttributes byte for byte, and the head commit's
  // message must carry a "Vorin-Kind" trailer. Whatever cannot be read answers false, so the
  // repository stays where it is.
  auto attributes = fs.read(dot_git / "info" / "attributes");
  if (!attributes.ok() || attributes.value() != kInfoAttributes) return false;
  git_reference* head_raw = nullptr;
  const int looked = git_repository_head(&head_raw, repo);
  // No commit yet means no message to look at, so the attributes file alone decides.
  if (looked == GIT_ENOTFOUND || looked == GIT_EUNBORNBRANCH) return true;
  if (looked < 0) return false;
  GitReference head(head_raw);
  git_object* peeled = nullptr;
  if (git_reference_peel(&peeled, head.get(), GIT_OBJECT_COMMIT) < 0) return false;
  GitObject commit(peeled);
  const char* message = git_commit_message(reinterpret_cast<git_commit*>(commit.get()));
  return read_trailers(message != nullptr ? message : "").contains("Vorin-Kind");
}

// Compares references and HEAD of both repositories, then walks the copy's commits from its
// references. An error here makes move_history_out drop the copy; the source is only read.
GitStatus check_copy(const Path& dot_git, git_repository* copy) {
  GitRepo source = TRY(open_exactly(dot_git));
  const auto source_refs = TRY(list_reference_targets(source.get()));
  const auto copy_refs = TRY(list_reference_targets(copy));
  // The maps hold names and targets, so a missing, an added and a moved reference each show as a
  // difference.
  if (source_refs != copy_refs) return git_error_text("the copy's references differ");
  if (TRY(read_head_state(source.get())) != TRY(read_head_state(copy))) {
    return git_error_text("the copy's HEAD differs");
  }
  git_revwalk* walk_raw = nullptr;
  TRY(git_check(git_revwalk_new(&walk_raw, copy)));
  GitRevwalk walk(walk_raw);
  for (const auto& [name, target] : source_refs) {
    git_oid id;
    // Passes over symbolic references, whose value starts with "-> ". One with a 37-character
    // target is also 40 long, but "-" is no hex digit, so the parse turns it down. What it points
    // to is listed under its own name.
    if (target.size() != 40 || git_oid_fromstr(&id, target.c_str()) < 0) continue;
    git_object* object_raw = nullptr;
    // The object a reference names has to be in the copy; a failed lookup fails the check.
    TRY(git_check(git_object_lookup(&object_raw, copy, &id, GIT_OBJECT_ANY)));
    GitObject object(object_raw);
    git_object* peeled_raw = nullptr;
    // A tag on a file or a tree leads to no commit, so it gives the walk nothing to start from.
    if (git_object_peel(&peeled_raw, object.get(), GIT_OBJECT_COMMIT) < 0) continue;
    GitObject peeled(peeled_raw);
    TRY(git_check(git_revwalk_push(walk.get(), git_object_id(peeled.get()))));
  }
  git_oid next;
  while (true) {
    const int step = git_revwalk_next(&next, walk.get());
    if (step == GIT_ITEROVER) break;
    // A commit the walk cannot read, such as a parent that was not copied, ends the check with an
    // error.
    TRY(git_check(step));
    (void)TRY(lookup_commit_tree(copy, next));
  }
  return {};
}

// No mark to delete counts as done. Other failures are only logged; the mark then stays, and the
// next settling meets it again.
void clear_mark(const Path& outside) {
  git_config* raw = nullptr;
  int code = git_config_open_ondisk(&raw, (outside / "config").c_str());
  if (code >= 0) {
    GitConfig config(raw);
    code = git_config_delete_entry(config.get(), "vorin.movedFrom");
  }
  if (code < 0 && code != GIT_ENOTFOUND) log_line("history move mark not cleared: " + git_error_from(code).display());
}

// True when every object the old repository's references name is in the outside one.
bool outside_holds_references(const Path& dot_git, const Path& outside) {
  // Doubt answers false: a repository that does not open, or an id that does not parse, makes
  // settling keep the old ".git".
  auto old_repo = open_exactly(dot_git);
  if (!old_repo.ok()) return false;
  auto refs = list_reference_targets(old_repo.value().get());
  if (!refs.ok()) return false;
  // Answered before the outside repository is opened: with no references there is nothing to look
  // up in it.
  if (refs.value().empty()) return true;
  auto new_repo = open_exactly(outside);
  if (!new_repo.ok()) return false;
  git_odb* odb_raw = nullptr;
  if (git_repository_odb(&odb_raw, new_repo.value().get()) < 0) return false;
  GitOdb odb(odb_raw);
  for (const auto& [name, target] : refs.value()) {
    // A symbolic reference has no object id of its own to look up.
    if (target.starts_with("-> ")) continue;
    git_oid id;
    if (git_oid_fromstr(&id, target.c_str()) < 0 || git_odb_exists(odb.get(), &id) == 0) return false;
  }
  return true;
}

}  // namespace

// The first hit wins: markers from the folder upwards, then the layouts below HOME, then the
// candidates from the environment and `extras`.
std::optional<std::string> find_sync_root(ProjectFs& fs, const Path& folder, const EnvLookup& env,
                                          const std::vector<std::string>& extras, bool) {
  // The file system's root is searched too before the loop ends: "/a/novel" is tried as
  // "/a/novel", "/a" and "/".
  for (Path at = folder;; at = at.parent_path()) {
    for (std::string_view marker : kSyncMarkers) {
      if (exists(fs, at / marker)) return at.string();
    }
    if (!at.has_relative_path() || at.parent_path() == at) break;
  }
  if (auto home = env("HOME")) {
    std::string found;
    switch (layout_root(Path(*home), folder, found)) {
      case LayoutAnswer::Found: return found;
      case LayoutAnswer::Stop: return std::nullopt;
      case LayoutAnswer::NotFound: break;
    }
    std::error_code error;
    // A second try with links resolved, for a project reached through a link whose real place is
    // below one of the layouts. When the path does not resolve, this try is left out.
    const Path canonical = std::filesystem::canonical(folder, error);
    if (!error) {
      switch (layout_root(Path(*home), canonical, found)) {
        case LayoutAnswer::Found: return found;
        case LayoutAnswer::Stop: return std::nullopt;
        case LayoutAnswer::NotFound: break;
      }
    }
  }
  std::vector<std::string> candidates;
  for (const char* name : {"OneDrive", "OneDriveConsumer", "OneDriveCommercial"}) {
    if (auto value = env(name)) candidates.push_back(std::move(*value));
  }
  candidates.insert(candidates.end(), extras.begin(), extras.end());
  return known_sync_root(folder.string(), candidates);
}

// Lets two spellings of a folder compare equal as text: "C:\a\" and "C:/a" both become "C:/a". A
// path of nothing but slashes becomes empty.
std::string normalize_path_text(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// The hashed name is chosen only when the plain one exists, records a work tree other than this
// root, and that folder's vorin.yaml still reads with the same project id. A project that was
// simply moved leaves no such file behind and keeps the plain name. The path returned need not
// exist yet.
GitResult<Path> moved_history_path(const HistorySetup& setup) {
  const std::string slug = title_slug(setup.project_id);
  const Path first = setup.repos / (slug + ".git");
  auto entry = setup.fs->stat(first);
  if (!entry.ok()) return git_error_text(entry.error().text);
  if (!entry.value()) return first;
  // attach_work_tree records this setting, so it tells which project folder used the repository
  // last.
  const auto worktree = TRY(config_string(first / "config", "core.worktree"));
  if (!worktree) return first;
  if (normalize_path_text(*worktree) == normalize_path_text(setup.root.string())) return first;
  auto text = setup.fs->read(Path(*worktree) / "vorin.yaml");
  if (text.ok()) {
    auto config = read_project_file(*worktree, text.value());
    if (config.ok() && config.value().id == setup.project_id) {
      // Made from the normalized root, so the same folder arrives at the same name on each open.
      const std::string hash = content_hash(normalize_path_text(setup.root.string())).substr(0, 8);
      return setup.repos / (slug + "-" + hash + ".git");
    }
  }
  return first;
}

// Success does not mean that anything moved: a declined repository also returns without an error.
// The caller has to look whether `outside` exists.
GitStatus move_history_out(const HistorySetup& setup, const Path& dot_git, const Path& outside) {
  ProjectFs& fs = *setup.fs;
  {
    // Opened in a scope of its own, so that the source is closed again before its files are
    // copied.
    GitRepo source = TRY(open_exactly(dot_git));
    if (TRY(remote_count(source.get())) > 0) {
      log_line("project history has a remote: it stays in the project folder");
      return {};
    }
    if (!TRY(made_by_vorin(fs, dot_git, source.get()))) {
      log_not_vorins();
      return {};
    }
  }
  // Beside the target, so the last step is a rename within one folder: "x.git" is built as
  // "x.git.vorin-moving". Remains of an interrupted move are cleared first, so they cannot mix
  // with the new copy.
  const Path staging = Path(outside.string() + ".vorin-moving");
  auto leftover = fs.stat(staging);
  if (!leftover.ok()) return git_error_text(leftover.error().text);
  if (leftover.value()) {
    if (auto removed = remove_tree(fs, staging); !removed.ok()) return git_error_of(removed.error());
  }
  auto attempt = [&]() -> GitStatus {
    if (auto copied = copy_history_tree(fs, dot_git, staging); !copied.ok()) return git_error_of(copied.error());
    {
      GitRepo copy = TRY(attach_work_tree(staging, setup.root));
      TRY(check_copy(dot_git, copy.get()));
    }
    // Marked before the rename, so a moved history never stands under its final name without its
    // mark. The inner scope above has closed the copy by now.
    TRY(config_set_string(staging / "config", "vorin.movedFrom", dot_git.string()));
    if (auto renamed = fs.rename_retrying(staging, outside); !renamed.ok()) return git_error_of(renamed.error());
    return {};
  };
  // The first error is the one returned; trouble with removing the staging folder is only logged,
  // and the next move clears it.
  if (auto moved = attempt(); !moved.ok()) {
    if (auto removed = remove_tree(fs, staging); !removed.ok()) {
      log_line("history move: the copy was not removed: " + removed.error().display());
    }
    return moved;
  }
  log_line("project is in a synced folder: history moved to " + outside.string());
  return {};
}

namespace {

// The moved history's mark is there: its old ".git" has not been settled yet.
bool is_marked(const Path& outside) {
  // A configuration that does not open counts as unmarked.
  auto mark = config_string(outside / "config", "vorin.movedFrom");
  return mark.ok() && mark.value();
}

// The old ".git", already out of the work tree at `parked`, removed; the mark stays
// until it is gone, so that the next open tries again.
void remove_parked(ProjectFs& fs, const Path& parked, const Path& outside) {
  if (auto removed = remove_tree(fs, parked); !removed.ok()) {
    log_line("the old history in the project folder was not removed yet: " + removed.error().display());
    return;
  }
  log_line("the old history in the project folder was removed");
  clear_mark(outside);
}

}  // namespace

// Ends in one of three ways. With the old ".git" removed, or judged not to be the moved one, the
// mark is cleared and the matter is closed. After a failure on the way, the mark stays and the
// next call starts over.
void settle_moved_history(const HistorySetup& setup, const Path& outside) {
  ProjectFs& fs = *setup.fs;
  auto mark = config_string(outside / "config", "vorin.movedFrom");
  if (!mark.ok() || !mark.value()) return;
  const Path dot_git = setup.root / ".git";
  const Path parked = setup.root / kLeftover;
  auto entry = fs.stat(dot_git);
  // Not knowing whether ".git" is there is no reason to give up the mark.
  if (!entry.ok()) return;
  if (!entry.value()) {
    // Moved aside by an earlier open that could not remove it all.
    if (exists(fs, parked)) return remove_parked(fs, parked, outside);
    return clear_mark(outside);
  }
  auto link = fs.is_link(dot_git);
  // Failing to find out counts as a link, so the ".git" is kept.
  if (!link.ok() || link.value()) {
    log_line("the project's .git is not the one history moved from: left where it is");
    return clear_mark(outside);
  }
  // move_history_out declines a repository with a remote, so one found now is not as it was when
  // it was moved. A ".git" that does not open gets past this test, but outside_holds_references
  // then answers false and it is kept as well.
  if (auto repo = open_exactly(dot_git); repo.ok()) {
    auto remotes = remote_count(repo.value().get());
    if (remotes.ok() && remotes.value() > 0) {
      log_line("the project's .git is not the one history moved from: left where it is");
      return clear_mark(outside);
    }
  }
  // The mark alone does not make the ".git" ours to delete: the project may
  // have moved on this device, or the user may have made a new repository.
  if (normalize_path_text(*mark.value()) != normalize_path_text(dot_git.string()) ||
      !outside_holds_references(dot_git, outside)) {
    log_line("the project's .git holds what the moved history does not: it was kept");
    return clear_mark(outside);
  }
  // Out of the work tree first, in one step, then removed at leisure.
  auto move_aside = [&]() -> Status {
    // Clears an older leftover so that the rename has a free target.
    if (exists(fs, parked)) TRY(remove_tree(fs, parked));
    if (auto made = fs.create_dir_all(parked.parent_path()); !made.ok()) {
      return AppError::io(parked.parent_path().string(), made.error());
    }
    return fs.rename_retrying(dot_git, parked);
  };
  // The ".git" was not parked, and the mark is untouched, so the next call tries again.
  if (auto moved = move_aside(); !moved.ok()) {
    log_line("the old history in the project folder was not removed yet: " + moved.error().display());
    return;
  }
  remove_parked(fs, parked, outside);
}

// Covers a parked folder whose mark is already gone, which settle_moved_history would no longer
// look at.
void remove_settled_leftover(const HistorySetup& setup) {
  const Path parked = setup.root / kLeftover;
  if (!exists(*setup.fs, parked)) return;
  // While the moved history is marked, settling removes it and then clears the mark.
  if (auto outside = moved_history_path(setup); outside.ok() && is_marked(outside.value())) return;
  if (auto removed = remove_tree(*setup.fs, parked); !removed.ok()) {
    log_line("the old history's leftover was not removed: " + removed.error().display());
  }
}

// Copies plain files and folders and passes over links and other kinds of entry. It stops at the
// first error and leaves what it has written; move_history_out removes that.
Status copy_history_tree(ProjectFs& fs, const Path& from, const Path& to) {
  if (auto made = fs.create_dir_all(to); !made.ok()) return AppError::io(to.string(), made.error());
  auto entries = fs.list_dir(from);
  if (!entries.ok()) return AppError::io(from.string(), entries.error());
  for (const FsEntry& entry : entries.value()) {
    const Path source = from / entry.name;
    auto link = fs.is_link(source);
    if (!link.ok()) return AppError::io(source.string(), link.error());
    // A copied ".lock" file would make libgit2 take the copy for locked, with no program left to
    // release it.
    if (link.value() || entry.name.ends_with(".lock")) continue;
    if (entry.is_dir) {
      TRY(copy_history_tree(fs, source, to / entry.name));
    } else if (entry.is_file) {
      auto bytes = fs.read(source);
      if (!bytes.ok()) return AppError::io(source.string(), bytes.error());
      if (auto written = fs.write_new(to / entry.name, bytes.value()); !written.ok()) {
        return AppError::io((to / entry.name).string(), written.error());
      }
    }
  }
  return {};
}

// The iterator covers the names below "refs/", not HEAD, which is why read_head_state exists
// beside it. Targets are not peeled: an annotated tag gives the id of the tag object.
GitResult<std::map<std::string, std::string>> list_reference_targets(git_repository* repo) {
  git_reference_iterator* raw = nullptr;
  TRY(git_check(git_reference_iterator_new(&raw, repo)));
  GitReferenceIterator iterator(raw);
  std::map<std::string, std::string> out;
  git_reference* ref = nullptr;
  while (true) {
    const int step = git_reference_next(&ref, iterator.get());
    if (step == GIT_ITEROVER) break;
    TRY(git_check(step));
    GitReference owned(ref);
    std::string value;
    if (git_reference_type(ref) == GIT_REFERENCE_SYMBOLIC) {
      const char* target = git_reference_symbolic_target(ref);
      value = "-> " + std::string(target != nullptr ? target : "");
    } else if (const git_oid* id = git_reference_target(ref)) {
      // git_oid_tostr_s returns a buffer that later calls reuse, so the text is copied into the
      // string at once.
      value = git_oid_tostr_s(id);
    }
    out[git_reference_name(ref)] = value;
  }
  return out;
}

// On a branch both fields are set, such as "refs/heads/main" and its commit. Before the first
// commit only `symbolic` is set; with a detached HEAD only `commit` is.
GitResult<HeadState> read_head_state(git_repository* repo) {
  git_reference* raw = nullptr;
  TRY(git_check(git_reference_lookup(&raw, repo, "HEAD")));
  GitReference head(raw);
  HeadState state;
  if (git_reference_type(head.get()) == GIT_REFERENCE_SYMBOLIC) {
    if (const char* target = git_reference_symbolic_target(head.get())) state.symbolic = target;
  }
  git_oid id;
  // Failing to resolve is no error here: a branch without commits has no id yet.
  if (git_reference_name_to_id(&id, repo, "HEAD") == 0) state.commit = git_oid_tostr_s(&id);
  return state;
}

}  // namespace vorin
