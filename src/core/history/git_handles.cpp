#include "core/history/git_handles.hpp"

#include <mutex>

namespace vorin {

void git_library_init() {
  static std::once_flag once;
  std::call_once(once, [] {
    git_libgit2_init();
    // Writing a tree looked up every entry's object first (a stat of each loose
    // object: a thousand for one folder). Our trees are written from our own index,
    // whose blobs were stored as they were staged or are those of the version before.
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
