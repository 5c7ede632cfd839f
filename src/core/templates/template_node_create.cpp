/*
 * Creates a binder node, leaving the template work to a callback carried in the request. The
 * template is looked up and filled only when that callback is handed a ProjectState, so an unknown
 * id or a template of another kind is reported from inside the callback, not before
 * create_binder_node is called.
 */
#include "core/templates/template_node_create.hpp"

#include "core/templates/template_fill.hpp"
#include "core/templates/template_operations.hpp"
#include "core/templates/templates_folder.hpp"

namespace vorin {
namespace {

Result<NodeStart> scene_template_start(ProjectState& state, const std::string& template_ref, bool folder,
                                       std::string_view title) {
  if (folder) return AppError::invalid("templates make docs, not folders");
  ProjectTemplate scene = TRY(template_by_id(state.files, state.config.lang, template_ref));
  if (scene.for_ != TemplateFor::Scene) return AppError::invalid(template_ref + " is not a scene template");
  // This key describes the template, not the document made from it, so it must not reach the new
  // front matter.
  scene.front_matter.kept.erase("template_for");
  return NodeStart{std::move(scene.front_matter), fill_template(scene.body, title, template_date_text(state))};
}

}  // namespace

Result<CreatedNode> node_create(OpenProject& project, std::string parent, NodeKind kind, std::string title,
                                std::optional<std::uint32_t> index, std::optional<std::string> template_ref,
                                std::optional<MetaPatch> meta) {
  NewNode request{std::move(parent), kind, std::move(title), index, {}, std::move(meta)};
  if (template_ref) {
    // The closure owns the id, so it doesn't depend on this function's parameter.
    request.start = [ref = std::move(*template_ref)](ProjectState& state, bool folder, std::string_view node_title) {
      return scene_template_start(state, ref, folder, node_title);
    };
  }
  return create_binder_node(project, request);
}

}  // namespace vorin
