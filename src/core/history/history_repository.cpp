/*
 * Opens or creates the repository that holds a project's history and brings it into a fixed state.
 * init_history_repository prefers an existing repository outside the project, then the project's
 * own ".git", and otherwise creates one, outside when the project lies in a synced folder. A move
 * out of a synced folder comes before that choice, and settling the old ".git" comes before the
 * outside repository is opened. Whichever is chosen then goes through the same steps: object
 * reader, stale locks, settings, index. The other functions are those steps, apart from
 * locked_history_error, which words a failure for the user.
 */
#include "core/history/history_repository.hpp"

#include <filesystem>
#include <system_error>

#include "base/log_line.hpp"
#include "core/history/git_folder_links.hpp"
#include "core/history/history_move.hpp"
#include "core/history/loose_object_reader.hpp"

namespace vorin {

namespace {

// The first branch of a new repository. locked_history_error spells out "refs/heads/main.lock", so
// the two have to change together.
constexpr std::string_view kBranch = "main";

// Writes only when the content differs, so a repeated open leaves the file alone. A file that is
// missing or does not read is written.
GitStatus write_fixed_file(ProjectFs& fs, const Path& path, std::string_view bytes) {
  auto current = fs.read(path);
  if (current.ok() && current.value() == bytes) return {};
  if (auto written = fs.write_atomic(path, bytes); !written.ok()) return git_error_of(written.error());
  return {};
}

// Removes every value of the key (a hand-edited file may repeat it).
GitStatus remove_setting(git_config* config, const char* key) {
  // The pattern ".*" matches each value of the key; a key that is not there counts as removed.
  const int removed = git_config_delete_multivar(config, key, ".*");
  if (removed < 0 && removed != GIT_ENOTFOUND) return git_error_from(removed);
  return {};
}

// Removing comes first because libgit2 refuses to set a key that has several values.
GitStatus set_fixed_bool(git_config* config, const char* key, bool value) {
  TRY(remove_setting(config, key));
  return git_check(git_config_set_bool(config, key, value ? 1 : 0));
}

// Makes the project folder the repository's work tree. The open may have taken it
// already; it is set again only when it did not (libgit2 1.5 keeps the path it was
// given for the same work tree and never frees it).
// The folder may have been taken under another name: a project opened through a
// link has its work tree read as the folder the link leads to.
GitStatus ensure_work_tree(git_repository* repo, const Path& root) {
  // Null for a bare repository, which then gets the work tree set below.
  const char* taken = git_repository_workdir(repo);
  if (taken != nullptr) {
    // libgit2 ends the work tree's path with "/", and `root / ""` adds the same ending for the
    // comparison.
    if (Path(taken) == root / "") return {};
    std::error_code failed;
    if (std::filesystem::equivalent(Path(taken), root, failed) && !failed) return {};
  }
  // The 0 keeps this to the open repository: no link to it is written into the work tree.
  return git_check(git_repository_set_workdir(repo, root.c_str(), 0));
}

// The settings every open writes. The work tree is always the project folder:
// a repository of the project's own names no other (its settings may say
// otherwise, as a hand-edited or copied configuration can), and is never bare.
GitStatus apply_fixed_state(ProjectFs& fs, git_repository* repo, const Path& git_dir, const Path& root,
                            bool outside) {
  git_config* raw = nullptr;
  TRY(git_check(git_repository_config(&raw, repo)));
  GitConfig config(raw);
  TRY(set_fixed_bool(config.get(), "core.autocrlf", false));
  TRY(set_fixed_bool(config.get(), "core.quotePath", false));
  TRY(set_fixed_bool(config.get(), "core.precomposeUnicode", true));
  // An outside repository keeps the setting: attach_work_tree records it, and moved_history_path
  // reads it to tell which folder uses the repository.
  if (!outside) TRY(remove_setting(config.get(), "core.worktree"));
  TRY(set_fixed_bool(config.get(), "core.bare", false));
  TRY(ensure_work_tree(repo, root));
  const Path info = git_dir / "info";
  if (auto made = fs.create_dir_all(info); !made.ok()) return git_error_text(made.error().text);
  TRY(write_fixed_file(fs, info / "attributes", kInfoAttributes));
  TRY(write_fixed_file(fs, info / "exclude", kInfoExclude));
  return {};
}

// Takes a repository's folder or a project folder with a ".git" directly in it. NO_SEARCH keeps
// libgit2 from climbing to a repository further up.
GitResult<GitRepo> open_at(const Path& folder) {
  git_repository* raw = nullptr;
  TRY(git_check(git_repository_open_ext(&raw, folder.c_str(), GIT_REPOSITORY_OPEN_NO_SEARCH, nullptr)));
  return GitRepo(raw);
}

GitResult<GitRepo> create_repository(const Path& folder, bool bare) {
  git_repository_init_options options = GIT_REPOSITORY_INIT_OPTIONS_INIT;
  // NO_REINIT makes this fail when a repository is already there; MKPATH creates missing folders.
  options.flags = GIT_REPOSITORY_INIT_MKPATH | GIT_REPOSITORY_INIT_NO_REINIT;
  if (bare) options.flags |= GIT_REPOSITORY_INIT_BARE;
  // Named, because `options` only points at its text, which has to last until the init call is
  // done.
  const std::string branch(kBranch);
  options.initial_head = branch.c_str();
  git_repository* raw = nullptr;
  TRY(git_check(git_repository_init_ext(&raw, folder.c_str(), &options)));
  return GitRepo(raw);
}

GitStatus set_config_bool(const Path& config_file, const char* key, bool value) {
  git_config* raw = nullptr;
  TRY(git_check(git_config_open_ondisk(&raw, config_file.c_str())));
  GitConfig config(raw);
  return git_check(git_config_set_bool(config.get(), key, value ? 1 : 0));
}

// A failed stat is an error here, not an absence: taken for absent, an unreadable repository would
// have init_history_repository create another.
GitResult<std::optional<FsEntry>> stat_git(ProjectFs& fs, const Path& path) {
  auto entry = fs.stat(path);
  if (!entry.ok()) return git_error_text(entry.error().text);
  return std::move(entry).value();
}

}  // namespace

// Corrects the configuration on disk before opening, so that the open itself reads the right work
// tree. The inner scope closes the configuration first.
GitResult<GitRepo> attach_work_tree(const Path& git_dir, const Path& root) {
  {
    git_config* raw = nullptr;
    TRY(git_check(git_config_open_ondisk(&raw, (git_dir / "config").c_str())));
    GitConfig config(raw);
    const std::string wanted = root.string();
    git_buf current = GIT_BUF_INIT;
    const int found = git_config_get_string_buf(&current, config.get(), "core.worktree");
    // An unchanged path is not written again.
    const bool same = found == 0 && current.ptr != nullptr && wanted == current.ptr;
    git_buf_dispose(&current);
    if (!same) TRY(git_check(git_config_set_string(config.get(), "core.worktree", wanted.c_str())));
    TRY(git_check(git_config_set_bool(config.get(), "core.bare", 0)));
  }
  GitRepo repo = TRY(open_at(git_dir));
  TRY(ensure_work_tree(repo.get(), root));
  return repo;
}

// With `recursive` false it looks in the folder itself and in "refs" with all below it, and in no
// other subfolder. A folder that cannot be listed counts as nothing removed.
std::size_t sweep_stale_locks(ProjectFs& fs, const Path& folder, std::chrono::seconds age, bool recursive) {
  auto entries = fs.list_dir(folder);
  if (!entries.ok()) return 0;
  std::size_t removed = 0;
  const auto now = std::chrono::system_clock::now();
  for (const FsEntry& entry : entries.value()) {
    const Path path = folder / entry.name;
    if (entry.is_dir) {
      if (recursive || entry.name == "refs") removed += sweep_stale_locks(fs, path, age, true);
      continue;
    }
    if (!entry.name.ends_with(".lock")) continue;
    // With an age of 60 seconds, a lock 60 seconds old goes and one of 59 stays. A lock without a
    // time, or dated in the future, counts as stale; by age alone, a future one would stay until
    // the clock had passed it.
    const bool stale = !entry.modified || *entry.modified > now || now - *entry.modified >= age;
    if (!stale) continue;
    if (auto gone = fs.remove_file(path); gone.ok()) {
      log_line("removed a stale history lock " + path.string());
      ++removed;
    } else {
      log_line("stale lock " + path.string() + " not removed: " + gone.error().text);
    }
  }
  return removed;
}

// Meant for an error already in hand: the first of these locks found replaces it with a message
// naming that lock; with none there, the error goes back as it came.
GitError locked_history_error(ProjectFs& fs, const Path& git_dir, GitError error) {
  for (const char* name : {"index.lock", "HEAD.lock", "refs/heads/main.lock", "logs/HEAD.lock", "config.lock",
                           "packed-refs.lock"}) {
    auto entry = fs.stat(git_dir / name);
    if (!entry.ok() || !entry.value()) continue;
    return git_error_at((git_dir / name).string(),
                        "the history is locked by another program: wait until it has finished; a lock left behind "
                        "is removed once it is " + std::to_string(kStaleLockAge.count()) + " seconds old");
  }
  return error;
}

GitStatus ensure_index_reads(ProjectFs& fs, git_repository* repo, const Path& git_dir) {
  git_index* raw = nullptr;
  const int opened = git_repository_index(&raw, repo);
  if (opened >= 0) {
    git_index_free(raw);
    return {};
  }
  const GitError error = git_error_from(opened);
  // Only an error of the index class without a text of its own leads to a rebuild. With others the
  // file is left as it is.
  if (!error.text.empty() || error.error_class != GIT_ERROR_INDEX) return error;
  // The index only records what the last version staged: the head commit's tree is that.
  const Path file = git_dir / "index";
  if (auto removed = fs.remove_file(file); !removed.ok()) return git_error_at(file.string(), removed.error().text);
  TRY(git_check(git_repository_index(&raw, repo)));
  GitIndex index(raw);
  git_oid head;
  // Without a commit the new index stays empty, and the error libgit2 noted for the failed lookup
  // is cleared.
  if (git_reference_name_to_id(&head, repo, "HEAD") == 0) {
    const GitTree tree = TRY(lookup_commit_tree(repo, head));
    TRY(git_check(git_index_read_tree(index.get(), tree.get())));
  } else {
    git_error_clear();
  }
  TRY(git_check(git_index_write(index.get())));
  log_line("the history's index " + file.string() + " did not read: made again from the latest version");
  return {};
}

GitResult<std::unique_ptr<ProjectHistory>> init_history_repository(const HistorySetup& setup) {
  // Needed before other libgit2 calls; moved_history_path, just below, may already read a
  // configuration through it.
  git_library_init();
  ProjectFs& fs = *setup.fs;
  const Path outside = TRY(moved_history_path(setup));
  const Path dot_git = setup.root / ".git";

  // The outer optional is empty until the question is asked, the inner one when the answer is no.
  // The search and its log line thus come at most once, and only on the paths that need them.
  std::optional<std::optional<std::string>> sync_root;
  auto in_synced_folder = [&]() {
    if (!sync_root) {
      sync_root = find_sync_root(fs, setup.root, setup.env, setup.extra_sync_roots, false);
      if (*sync_root) log_line("project is in a synced folder (" + **sync_root + "): history kept per device");
    }
    return sync_root->has_value();
  };

  remove_settled_leftover(setup);

  if (!TRY(stat_git(fs, outside))) {
    const auto git_entry = TRY(stat_git(fs, dot_git));
    if (git_entry && git_entry->is_dir) {
      auto link = fs.is_link(dot_git);
      const bool is_link = !link.ok() || link.value();
      if (!is_link && in_synced_folder()) {
        // A failed or declined move does not stop the open: `outside` is then still absent, and
        // the project's own ".git" is used below.
        if (auto moved = move_history_out(setup, dot_git, outside); !moved.ok()) {
          log_line("history stays in the project folder for now: " + moved.error().display());
        }
      }
    }
  }

  GitRepo repo;
  bool is_outside = false;
  // Looked at again, as the move above may just have created it.
  if (TRY(stat_git(fs, outside))) {
    TRY(refuse_linked_git_folder(fs, outside));
    settle_moved_history(setup, outside);
    repo = TRY(attach_work_tree(outside, setup.root));
    is_outside = true;
  } else {
    const auto git_entry = TRY(stat_git(fs, dot_git));
    if (git_entry) {
      // A ".git" that is a link, or a file naming a repository elsewhere, would have the
      // history write outside the project: it is not opened.
      auto link = fs.is_link(dot_git);
      if (!link.ok() || link.value() || !git_entry->is_dir) {
        return git_error_text("the project's .git is not a folder of the project");
      }
      TRY(refuse_linked_git_folder(fs, dot_git));
      repo = TRY(open_at(setup.root));
    } else if (in_synced_folder()) {
      if (auto made = fs.create_dir_all(outside); !made.ok()) return git_error_text(made.error().text);
      { GitRepo bare = TRY(create_repository(outside, true)); }
      // Created bare so that its files lie directly in `outside` and not in a ".git" below it; the
      // flag is then turned off, since it gets a work tree. The creating handle is closed by now.
      TRY(set_config_bool(outside / "config", "core.bare", false));
      repo = TRY(attach_work_tree(outside, setup.root));
      is_outside = true;
    } else {
      repo = TRY(create_repository(setup.root, false));
    }
  }

  Path git_dir = git_repository_path(repo.get());
  // libgit2 ends the path with "/"; it is cut off, but a lone "/" is kept.
  std::string text = git_dir.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  git_dir = text;
  TRY(install_loose_object_reader(repo.get(), setup.fs, git_dir / "objects"));
  // Before the settings are written: a config.lock left behind would make those writes fail.
  sweep_stale_locks(fs, git_dir, kStaleLockAge, false);
  TRY(apply_fixed_state(fs, repo.get(), git_dir, setup.root, is_outside));
  TRY(ensure_index_reads(fs, repo.get(), git_dir));

  auto history = std::make_unique<ProjectHistory>();
  history->root = setup.root;
  history->git_dir = git_dir;
  history->fs = setup.fs;
  // The handle moves into the history, which owns the repository from here on.
  history->repo = std::move(repo);
  history->outside = is_outside;
  return history;
}

}  // namespace vorin
