#include "core/history/commit_version.hpp"

#include <cstdio>
#include <set>
#include <vector>

#include "base/freed_memory.hpp"
#include "base/log_line.hpp"
#include "core/history/commit_message.hpp"
#include "core/history/history_repository.hpp"
#include "core/history/index_refresh.hpp"
#include "core/history/version_reading.hpp"
#include "core/history/work_tree_scan.hpp"
#include "core/project/project_log_text.hpp"

namespace vorin {

namespace {

// A domain that can never be delivered to.
constexpr std::string_view kMailDomain = "@device.invalid";

GitResult<GitSignature> make_signature(const DateTime& at, const std::optional<std::string>& device) {
  const std::string mail = (device ? *device : std::string("unknown")) + std::string(kMailDomain);
  git_signature* raw = nullptr;
  const int offset_minutes = at.offset_seconds / 60;  // truncated towards zero
  TRY(git_check(git_signature_new(&raw, "vorin", mail.c_str(), at.unix_seconds, offset_minutes)));
  GitSignature signature(raw);
  // libgit2 takes the sign from the minutes; an offset under a minute west keeps "+".
  signature->when.sign = offset_minutes < 0 ? '-' : '+';
  return signature;
}

struct Staging {
  std::vector<std::string> large;
  std::vector<std::string> unreadable;  // files of the work tree that could not be read
  std::vector<std::string> touched;  // every path a comparison reported
};

// A failure to open or read one file of the work tree.
bool is_file_read_error(const GitError& error) {
  return error.text.empty() && (error.error_class == GIT_ERROR_OS || error.error_class == GIT_ERROR_FILESYSTEM);
}

GitStatus stage_deltas(ProjectHistory& history, git_index* index, git_diff* diff, Staging& staging) {
  const std::size_t count = git_diff_num_deltas(diff);
  for (std::size_t i = 0; i < count; ++i) {
    const git_diff_delta* delta = git_diff_get_delta(diff, i);
    if (delta->old_file.path == nullptr) return git_error_text("staging delta without a path");
    if (delta->status == GIT_DELTA_IGNORED) continue;
    const std::string path = delta->old_file.path;
    const std::string new_path = delta->new_file.path != nullptr ? delta->new_file.path : path;
    staging.touched.push_back(path);
    if (new_path != path) staging.touched.push_back(new_path);
    if (auto entry = history.fs->stat(history.root / new_path);
        entry.ok() && entry.value() && !entry.value()->is_dir && entry.value()->len > kLargestKeptFile) {
      staging.large.push_back(new_path);
      continue;
    }
    if (delta->status != GIT_DELTA_DELETED) {
      if (const int added = git_index_add_bypath(index, new_path.c_str()); added < 0) {
        const GitError error = git_error_from(added);
        if (!is_file_read_error(error)) return error;
        // Only a file that truly does not read is left out; a store that cannot be written fails the version.
        if (history.fs->read_regular_capped(history.root / new_path, 0).ok()) return error;
        // A file we may not read (or that went while we looked) stays as the index had it.
        staging.unreadable.push_back(new_path);
      }
    } else {
      const int removed = git_index_remove_bypath(index, path.c_str());
      if (removed < 0 && removed != GIT_ENOTFOUND) return git_error_from(removed);
    }
  }
  return {};
}

// The comparison's list of exact paths: views into `paths`, which outlives it.
std::vector<char*> path_list(std::vector<std::string>& paths) {
  std::vector<char*> out;
  out.reserve(paths.size());
  for (std::string& path : paths) out.push_back(path.data());
  return out;
}

// Compares the work tree with the index, every file of it or only the paths given.
GitStatus stage_work_tree(ProjectHistory& history, git_index* index, Staging& staging,
                          const std::optional<std::vector<std::string>>& compare_only, bool write_index) {
  if (compare_only && compare_only->empty()) return {};
  {
    // A file whose times or inode changed (a copied folder, a touched file) is
    // read to compare it; when its content matched, its entry takes the fresh
    // stat data, so that the next comparison skips it as git's own would.
    git_diff_options options = GIT_DIFF_OPTIONS_INIT;
    options.flags = GIT_DIFF_INCLUDE_UNTRACKED | GIT_DIFF_RECURSE_UNTRACKED_DIRS | GIT_DIFF_INCLUDE_IGNORED |
                    GIT_DIFF_INCLUDE_TYPECHANGE | GIT_DIFF_SKIP_BINARY_CHECK | GIT_DIFF_UPDATE_INDEX;
    std::vector<std::string> only;
    std::vector<char*> listed;
    if (compare_only) {
      only = *compare_only;
      listed = path_list(only);
      options.flags |= GIT_DIFF_DISABLE_PATHSPEC_MATCH;
      options.pathspec = git_strarray{listed.data(), listed.size()};
    }
    git_diff* raw = nullptr;
    TRY(git_check(git_diff_index_to_workdir(&raw, history.repo.get(), index, &options)));
    GitDiff diff(raw);
    TRY(stage_deltas(history, index, diff.get(), staging));
  }
  // The second look, at the index as the first left it: only the paths the first
  // reported can differ now (the index changed nowhere else), so only they are compared.
  if (staging.touched.empty()) return {};
  // An entry staged just now is newer than the index as last written: its times
  // cannot vouch for it, and the look would read and hash its file once more.
  // After many, the index is written first, and the look goes by their times.
  if (write_index && staging.touched.size() >= kLargeChangeFiles) TRY(git_check(git_index_write(index)));
  {
    std::vector<char*> paths = path_list(staging.touched);
    git_diff_options options = GIT_DIFF_OPTIONS_INIT;
    options.flags = GIT_DIFF_INCLUDE_TYPECHANGE | GIT_DIFF_DISABLE_PATHSPEC_MATCH | GIT_DIFF_SKIP_BINARY_CHECK;
    options.pathspec = git_strarray{paths.data(), paths.size()};
    git_diff* raw = nullptr;
    TRY(git_check(git_diff_index_to_workdir(&raw, history.repo.get(), index, &options)));
    GitDiff diff(raw);
    TRY(stage_deltas(history, index, diff.get(), staging));
  }
  return {};
}

}  // namespace

bool runs_in_background(const CommitRequest& request) {
  return request.kind == VersionKind::Checkpoint &&
         (request.reason == CheckpointReason::Idle || request.reason == CheckpointReason::Interval ||
          request.reason == CheckpointReason::Blur);
}

std::string unreadable_notice(const ProjectHistory& history, const std::string& path) {
  return (history.redact_paths ? redacted_path_text(path) : path) + " " + std::string(kLeftOutUnreadable);
}

GitResult<std::optional<git_oid>> commit_version(ProjectHistory& history, const CommitRequest& request) {
  git_repository* repo = history.repo.get();
  TRY(ensure_index_reads(*history.fs, repo, history.git_dir));
  git_index* index_raw = nullptr;
  TRY(git_check(git_repository_index(&index_raw, repo)));
  GitIndex index(index_raw);

  Staging staging;
  std::optional<std::vector<std::string>> compare_only = request.compare_only;
  if (!compare_only) {
    refresh_stale_index(history, index.get());
    // The folders' listings tell which paths can differ; where they cannot vouch, every file is compared.
    compare_only = work_tree_candidates(history, index.get(), runs_in_background(request));
  }
  TRY(stage_work_tree(history, index.get(), staging, compare_only, request.write_index));
  std::set<std::string> large(staging.large.begin(), staging.large.end());
  for (const std::string& path : large) {
    if (git_index_get_bypath(index.get(), path.c_str(), 0) != nullptr) {
      TRY(git_check(git_index_remove_bypath(index.get(), path.c_str())));
    }
    if (history.reported_large.insert(path).second) {
      log_line((history.redact_paths ? redacted_path_text(path) : path) + " is over 20 MB: not kept in history");
    }
  }

  if (request.compare_only) {
    // The files not compared again read as they did.
    const std::set<std::string> compared(request.compare_only->begin(), request.compare_only->end());
    for (const std::string& path : history.unreadable) {
      if (!compared.contains(path)) staging.unreadable.push_back(path);
    }
  }
  history.unreadable.assign(staging.unreadable.begin(), staging.unreadable.end());
  for (const std::string& path : history.unreadable) {
    if (history.reported_unreadable.insert(path).second) {
      log_line(unreadable_notice(history, path));
    }
  }

  git_oid tree_id;
  TRY(git_check(git_index_write_tree(&tree_id, index.get())));
  if (request.write_index) TRY(git_check(git_index_write(index.get())));

  const std::optional<git_oid> head = history_head_commit(history);
  GitCommit parent;
  if (head) {
    git_commit* raw = nullptr;
    TRY(git_check(git_commit_lookup(&raw, repo, &*head)));
    parent.reset(raw);
    if (!request.force && git_oid_equal(git_commit_tree_id(parent.get()), &tree_id)) {
      return std::optional<git_oid>();
    }
  } else {
    git_tree* raw = nullptr;
    TRY(git_check(git_tree_lookup(&raw, repo, &tree_id)));
    GitTree tree(raw);
    if (!request.force && git_tree_entrycount(tree.get()) == 0) return std::optional<git_oid>();
  }

  CommitText text;
  text.kind = request.kind;
  text.reason = request.reason;
  text.title = request.title;
  text.device = request.device;
  text.origin = request.origin;
  text.counts = TRY(version_counts(history, tree_id));
  const std::string message = write_commit_message(text);
  GitSignature signature = TRY(make_signature(request.at, request.device));

  git_tree* tree_raw = nullptr;
  TRY(git_check(git_tree_lookup(&tree_raw, repo, &tree_id)));
  GitTree tree(tree_raw);
  const git_commit* parents[1] = {parent.get()};
  git_oid commit_id;
  TRY(git_check(git_commit_create(&commit_id, repo, "HEAD", signature.get(), signature.get(), nullptr,
                                  message.c_str(), tree.get(), parent ? 1 : 0, parent ? parents : nullptr)));
  return std::optional<git_oid>(commit_id);
}

std::string snapshot_tag_base(const DateTime& at) {
  const std::string text = format_rfc3339(at, Fraction::None);  // YYYY-MM-DDTHH:MM:SS+hh:mm
  return "snap/" + text.substr(0, 10) + "-" + text.substr(11, 2) + text.substr(14, 2);
}

GitResult<git_oid> tag_snapshot(ProjectHistory& history, const git_oid& commit, const std::optional<std::string>& title,
                                const DateTime& at, const std::optional<std::string>& device) {
  git_repository* repo = history.repo.get();
  const std::string base = snapshot_tag_base(at);
  git_strarray names{};
  TRY(git_check(git_tag_list_match(&names, (base + "*").c_str(), repo)));
  std::set<std::string> taken;
  for (std::size_t i = 0; i < names.count; ++i) taken.insert(names.strings[i]);
  git_strarray_dispose(&names);
  std::string name = base;
  for (int n = 2; taken.contains(name); ++n) name = base + "-" + std::to_string(n);

  git_object* target_raw = nullptr;
  TRY(git_check(git_object_lookup(&target_raw, repo, &commit, GIT_OBJECT_COMMIT)));
  GitObject target(target_raw);
  GitSignature tagger = TRY(make_signature(at, device));
  const std::string message = title ? *title : std::string();
  git_oid tag_id;
  TRY(git_check(git_tag_create(&tag_id, repo, name.c_str(), target.get(), tagger.get(), message.c_str(), 0)));
  return tag_id;
}

}  // namespace vorin
