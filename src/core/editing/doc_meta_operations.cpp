/*
 * Applies a metadata patch, widened by the project hooks, to a node's file and answers the view of
 * the node as read back from it.
 */
#include "core/editing/doc_meta_operations.hpp"

#include "core/editing/doc_load.hpp"
#include "core/editing/node_meta_rewrite.hpp"
#include "core/project/locked_operation.hpp"
#include "core/project/project_hooks.hpp"

namespace vorin {
namespace {

// The patch with the fields the features add to it.
Result<MetaPatch> with_following_fields(const ProjectState& state, std::string_view id, const MetaPatch& patch) {
  // A copy, since the hooks may add to it: a hook sees what the earlier ones left, and the first
  // error ends the call before the file is rewritten.
  MetaPatch out = patch;
  for (auto hook : project_hooks().meta_patch) TRY(hook(state, id, out));
  return out;
}

}  // namespace

Result<DocMeta> doc_set_meta_locked(ProjectState& state, std::string_view id, const MetaPatch& patch) {
  const MetaPatch effective = TRY(with_following_fields(state, id, patch));
  TRY(rewrite_node_meta(state, id, [&](DocMeta& meta) { apply_patch_to_meta(meta, effective); }));
  TRY(node_reload(state, id));
  const StoredNode* node = TRY(store_find_node(state.store, id));
  return doc_meta_view(*node);
}

Result<DocMeta> doc_set_meta(OpenProject& project, std::string_view id, const MetaPatch& patch) {
  return run_locked_doc_operation(project, id,
                              [&](ProjectState& state) { return doc_set_meta_locked(state, id, patch); });
}

}  // namespace vorin
