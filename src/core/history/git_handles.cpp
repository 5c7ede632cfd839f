#include "core/history/git_handles.hpp"

#include <mutex>

namespace vorin {

void git_library_init() {
  static std::once_flag once;
  std::call_once(once, [] {
    git_libgit2_init();
    // A folder's tree of a thousand documents is some 40 KB, over the library's
    // 4 KB limit for keeping a tree once read: without this, every version re-read
    // every large tree of the book to rebuild the index's tree cache after writing
    // its own. What is kept stays small (a few MiB for the whole book).
    git_libgit2_opts(GIT_OPT_SET_CACHE_OBJECT_LIMIT, GIT_OBJECT_TREE, static_cast<std::size_t>(1) << 20);
    git_libgit2_opts(GIT_OPT_SET_CACHE_MAX_SIZE, static_cast<ssize_t>(16) << 20);
    git_libgit2_opts(GIT_OPT_ENABLE_STRICT_OBJECT_CREATION, 0);
  });
}

GitResult<GitTree> lookup_commit_tree(git_repository* repo, const git_oid& id) {
  git_commit* commit_raw = nullptr;
  TRY(git_check(git_commit_lookup(&commit_raw, repo, &id)));
  GitCommit commit(commit_raw);
  git_tree* tree_raw = nullptr;
  TRY(git_check(git_commit_tree(&tree_raw, commit.get())));
  return GitTree(tree_raw);
}

}  // namespace vorin
