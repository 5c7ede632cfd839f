/*
 * Turns a preset into an input that stands on its own: the scope is planned over the store's
 * binder tree, then each planned document's body and path are copied under its id. A collection is
 * evaluated to document ids first, because the planner takes them ready-made. The first lookup
 * that fails ends the run with its error, and no partial input is answered.
 */
#include "core/export/compile_execute.hpp"

#include "core/collections/collection_operations.hpp"
#include "core/export/compile_config.hpp"
#include "core/export/compile_plan.hpp"

namespace vorin {

Result<CompileInput> compile_execute_locked(ProjectState& state, const CompilePreset& preset) {
  BinderTree tree = store_binder_tree(state.store);
  std::vector<std::string> collection_ids;
  if (const auto* collection = std::get_if<CompileScopeCollection>(&preset.scope))
    collection_ids = TRY(collection_eval_by_id(state, collection->id));
  CompilePlan plan = TRY(compile_plan_build(tree.manuscript, preset.scope, collection_ids));

  CompileInput input;
  for (const std::string& id : compile_plan_doc_ids(plan.divisions)) {
    const StoredNode* node = TRY(store_find_node(state.store, id));
    // A node that holds no document is answered as not found, so texts and paths get the same
    // keys.
    if (!node->doc()) return AppError::not_found(id);
    input.texts[id] = node->doc()->body;
    input.paths[id] = node->path;
  }
  // Moved only now, since the loop above reads the divisions.
  input.plan = std::move(plan.divisions);
  input.excluded = plan.excluded;
  input.project_id = state.config.id;
  input.title = state.config.title;
  input.lang = state.config.lang;
  input.root = state.files.root;
  input.author = compile_config_of(state.config).author;
  input.comments = preset.comments;
  input.suggestions = preset.suggestions;
  return input;
}

Result<CompileInput> compile_execute(OpenProject& project, const CompilePreset& preset) {
  ProjectGuard guard = project_lock(project);
  return compile_execute_locked(*guard, preset);
}

}  // namespace vorin
