/*
 * Registers the collections file as one beside the tree and adds two callbacks to the project's
 * hooks. One fills the field definitions of a project's info; the other reloads the collections
 * when the file is among the outside changes and appends an event with the result.
 */
#include "core/collections/collection_hooks.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "core/collections/collection_operations.hpp"
#include "core/collections/collections_file.hpp"
#include "core/collections/field_defs_with_plot.hpp"
#include "core/project/project_info.hpp"
#include "core/project/project_log_text.hpp"

namespace vorin {

void register_collection_hooks(ProjectHooks& hooks) {
  hooks.files_beside_tree.push_back(kCollectionsFile);
  // The fields of the snapshot come with its plot's structure: the plot's hook runs first.
  hooks.info_read.push_back(
      [](ProjectState& state, ProjectInfo& info) { info.fields = plot_field_defs(state.config, info.plot); });
  hooks.outside_changed.push_back([](ProjectState& state, const OutsideChanges& changes,
                                     std::vector<ProjectEvent>& events) {
    if (std::find(changes.changed.begin(), changes.changed.end(), kCollectionsFile) == changes.changed.end()) return;
    // A failed load is logged but still sends an event, with an empty list. Text that cannot be
    // parsed ends the same way, since collections_load itself turns it into an empty list.
    auto collections = collections_load(state);
    if (!collections.ok())
      log_line(std::string(kCollectionsFile) + ": " + app_error_text(state.files, collections.error()));
    events.push_back(ProjectEvent::of<ProjectEventKind::CollectionsChanged>(
                                      collections.ok() ? collections.value() : std::vector<Collection>{}));
  });
}

}  // namespace vorin
