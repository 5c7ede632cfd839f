#include "core/history/tree_change_count.hpp"

namespace vorin {

namespace {

bool is_tree(const git_tree_entry* entry) { return git_tree_entry_type(entry) == GIT_OBJECT_TREE; }

GitResult<GitTree> subtree(git_repository* repo, const git_tree_entry* entry) {
  git_tree* raw = nullptr;
  TRY(git_check(git_tree_lookup(&raw, repo, git_tree_entry_id(entry))));
  return GitTree(raw);
}

// Every file below a tree that is there on one side only.
GitResult<std::uint32_t> count_all(git_repository* repo, const git_tree_entry* entry, bool on_after_side) {
  if (!is_tree(entry)) return 1u;
  GitTree tree = TRY(subtree(repo, entry));
  return on_after_side ? tree_change_count(repo, nullptr, tree.get()) : tree_change_count(repo, tree.get(), nullptr);
}

}  // namespace

GitResult<std::uint32_t> tree_change_count(git_repository* repo, const git_tree* before, const git_tree* after) {
  const std::size_t old_count = before != nullptr ? git_tree_entrycount(before) : 0;
  const std::size_t new_count = after != nullptr ? git_tree_entrycount(after) : 0;
  std::uint32_t out = 0;
  std::size_t i = 0, j = 0;
  // Both lists are in the tree order git_tree_entry_cmp follows (a folder sorts as
  // its name with "/"), so a file and a folder of the same name never pair up.
  while (i < old_count || j < new_count) {
    const git_tree_entry* old_entry = i < old_count ? git_tree_entry_byindex(before, i) : nullptr;
    const git_tree_entry* new_entry = j < new_count ? git_tree_entry_byindex(after, j) : nullptr;
    const int order = old_entry == nullptr ? 1 : new_entry == nullptr ? -1 : git_tree_entry_cmp(old_entry, new_entry);
    if (order < 0) {
      out += TRY(count_all(repo, old_entry, false));
      ++i;
      continue;
    }
    if (order > 0) {
      out += TRY(count_all(repo, new_entry, true));
      ++j;
      continue;
    }
    ++i;
    ++j;
    const bool same_id = git_oid_equal(git_tree_entry_id(old_entry), git_tree_entry_id(new_entry)) != 0;
    if (is_tree(old_entry)) {
      if (same_id) continue;
      GitTree old_tree = TRY(subtree(repo, old_entry));
      GitTree new_tree = TRY(subtree(repo, new_entry));
      out += TRY(tree_change_count(repo, old_tree.get(), new_tree.get()));
      continue;
    }
    const git_filemode_t old_mode = git_tree_entry_filemode(old_entry);
    const git_filemode_t new_mode = git_tree_entry_filemode(new_entry);
    if (same_id && old_mode == new_mode) continue;
    // A file, a link and a submodule are different kinds: a change of kind is a removal and an addition.
    const bool same_kind = (old_mode & 0170000) == (new_mode & 0170000);
    out += same_kind ? 1u : 2u;
  }
  return out;
}

}  // namespace vorin
