/*
 * Connects the open project, with its lock, clock and node store, to the folder-level template
 * functions. Listing and saving each come as an entry point that takes the lock and a variant
 * working on the ProjectState, for callers already inside it. Saving resolves the node first,
 * since the kind of the template depends on the node's path and its type tag.
 */
#include "core/templates/template_operations.hpp"

#include "core/project/locked_operation.hpp"
#include "core/templates/template_fill.hpp"
#include "core/templates/template_save.hpp"
#include "core/templates/templates_folder.hpp"
#include "core/text/nonblank_title.hpp"

namespace vorin {
namespace {

std::optional<std::string> kept_text_of(const DocMeta& meta, const char* key) {
  const auto it = meta.kept.find(key);
  if (it == meta.kept.end() || !it->second.is_string()) return std::nullopt;
  return it->second.get<std::string>();
}

// The title and the node are checked before any file is touched. A node without a type tag passes
// an empty tag, leaving the path to decide the kind.
Result<std::vector<TemplateInfo>> template_save_locked(ProjectState& state, std::string_view from,
                                                       std::string_view title) {
  const std::string checked = TRY(nonblank_title(title));
  const StoredNode* node = TRY(store_find_mutable_node(state.store, from));
  if (node->is_folder()) return AppError::invalid(node->id + " is a folder");
  const auto kind = template_kind_of_document(node->path, node_doc_type(state.store, node->id).value_or(""));
  return save_document_as_template(state.files, state.config.lang, node->id, node->path, kind, checked);
}

}  // namespace

// The lock object is a temporary that lives until the end of the full expression, so it covers the
// whole listing call.
Result<std::vector<TemplateInfo>> templates_list(OpenProject& project) { return templates_list_locked(*project_lock(project)); }

Result<std::vector<TemplateInfo>> templates_list_locked(ProjectState& state) {
  return templates_folder_list(state.files, state.config.lang);
}

std::string template_date_text(ProjectState& state) {
  return template_date_text(state.clock ? state.clock->now_system() : std::chrono::system_clock::now());
}

// A document without "type", in a folder without "default_type", inside a folder whose
// "default_type" is "place", gives "place". The node's own "default_type" is not consulted, and a
// parent id absent from the store ends the search with none.
std::optional<std::string> node_doc_type(const NodeStore& store, std::string_view id) {
  auto it = store.nodes.find(std::string(id));
  if (it == store.nodes.end()) return std::nullopt;
  if (auto own = kept_text_of(it->second.meta(), "type")) return own;
  // A parent chain never revisits a node in a consistent store; the bound keeps a damaged one from looping.
  for (std::size_t steps = 0; steps < store.nodes.size() && it->second.parent; ++steps) {
    it = store.nodes.find(*it->second.parent);
    if (it == store.nodes.end()) return std::nullopt;
    if (auto inherited = kept_text_of(it->second.meta(), "default_type")) return inherited;
  }
  return std::nullopt;
}

Result<std::vector<TemplateInfo>> template_save(OpenProject& project, std::string_view from,
                                                std::string_view title) {
  // A new template is a binder change: the whole codex index is brought up to date.
  return run_locked_operation(project, ChangeReach::Project,
                              [&](ProjectState& state) { return template_save_locked(state, from, title); });
}

}  // namespace vorin
