/*
 * Gives each libgit2 object type a unique_ptr that releases it with the matching free function.
 * The usual pattern is to let a call fill a raw pointer, check its code with git_check, and wrap
 * the pointer at once, so that later early returns cannot leak it.
 */
#pragma once
// Owning handles of libgit2 objects, and the library's one set-up.

#include <git2.h>

#include <memory>

#include "core/history/git_error.hpp"

namespace vorin {

// Initialises libgit2 once for the process (safe from any thread).
void git_library_init();

// The free function is a template argument and not a stored pointer, so a handle needs no deleter
// passed to it and cannot be paired with the wrong function at run time.
template <class T, void (*Free)(T*)>
struct GitFree {
  void operator()(T* p) const {
    if (p != nullptr) Free(p);
  }
};

// Handles move but do not copy: each object has one owner, and get() lends it to libgit2 calls
// without giving it up.
template <class T, void (*Free)(T*)>
using GitHandle = std::unique_ptr<T, GitFree<T, Free>>;

using GitRepo = GitHandle<git_repository, git_repository_free>;
using GitIndex = GitHandle<git_index, git_index_free>;
using GitTree = GitHandle<git_tree, git_tree_free>;
using GitCommit = GitHandle<git_commit, git_commit_free>;
using GitBlob = GitHandle<git_blob, git_blob_free>;
using GitObject = GitHandle<git_object, git_object_free>;
using GitReference = GitHandle<git_reference, git_reference_free>;
using GitConfig = GitHandle<git_config, git_config_free>;
using GitSignature = GitHandle<git_signature, git_signature_free>;
using GitDiff = GitHandle<git_diff, git_diff_free>;
using GitDiffStats = GitHandle<git_diff_stats, git_diff_stats_free>;
using GitStatusList = GitHandle<git_status_list, git_status_list_free>;
using GitRevwalk = GitHandle<git_revwalk, git_revwalk_free>;
using GitOdb = GitHandle<git_odb, git_odb_free>;
using GitPackbuilder = GitHandle<git_packbuilder, git_packbuilder_free>;
using GitTreeEntry = GitHandle<git_tree_entry, git_tree_entry_free>;
using GitReferenceIterator = GitHandle<git_reference_iterator, git_reference_iterator_free>;

// Releases the strings the array holds, not the git_strarray itself, which may therefore live on
// the stack.
inline void git_strarray_free(git_strarray* array) { git_strarray_dispose(array); }

// The tree of the commit `id` of the repository.
GitResult<GitTree> lookup_commit_tree(git_repository* repo, const git_oid& id);

}  // namespace vorin
