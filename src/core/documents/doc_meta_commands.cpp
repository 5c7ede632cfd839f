/*
 * Applies a metadata patch to a node under the project lock, in the order rewrite, reload, look
 * up, with the first failing step ending the run.
 */
#include "core/documents/doc_meta_commands.hpp"

#include "core/documents/doc_load.hpp"
#include "core/project/locked_operation.hpp"
#include "core/documents/node_meta_rewrite.hpp"

namespace vorin {

Result<DocMeta> apply_meta_patch(ProjectState& state, std::string_view id, const MetaPatch& patch) {
  TRY(rewrite_node_meta(state, id, [&](DocMeta& meta) { apply_patch_to_meta(meta, patch); }));
  TRY(reload_node(state, id));
  // Looked up after the reload, so the returned view shows the record as reloaded.
  const StoredNode* node = TRY(doc_by_id(state.store, id));
  return doc_meta_view(*node);
}

Result<DocMeta> doc_set_meta_run(OpenProject& project, std::string_view id, const MetaPatch& patch) {
  return run_locked_operation(project, CodexRefresh::ByGeneration,
                              [&](ProjectState& state) { return apply_meta_patch(state, id, patch); });
}

}  // namespace vorin
