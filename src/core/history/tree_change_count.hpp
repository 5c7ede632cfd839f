#pragma once
// How many files differ between two trees, counted as libgit2's tree-to-tree
// comparison counts them with its default options (a file added, removed or
// changed counts once; a file that became a link, or a link a file, counts as a
// removal and an addition), reading only the subtrees whose ids differ: a change
// to one document reads the folders on its path, not the book.

#include <cstdint>

#include "core/history/git_error.hpp"
#include "core/history/git_handles.hpp"

namespace vorin {

// `before` none: every file of `after` counts as added.
GitResult<std::uint32_t> tree_change_count(git_repository* repo, const git_tree* before, const git_tree* after);

}  // namespace vorin
