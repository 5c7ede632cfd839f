/*
 * Adds a callback to the project hooks that turns outside changes in the research folder into one
 * ResearchChanged event with a fresh listing.
 */
#include "core/research/research_hooks.hpp"

#include <algorithm>

#include "base/log_line.hpp"
#include "core/project/project_log_text.hpp"
#include "core/project/project_watch.hpp"
#include "core/research/research_index.hpp"
#include "core/research/research_names.hpp"

namespace vorin {

void register_research_hooks(ProjectHooks& hooks) {
  hooks.outside_changed.push_back([](ProjectState& state, const OutsideChanges& changes,
                                     std::vector<ProjectEvent>& events) {
    // Leaves before the scan when no changed path concerns research, so edits elsewhere cost no
    // folder walk.
    if (std::none_of(changes.changed.begin(), changes.changed.end(),
                     [](const std::string& path) { return path_within(path, kResearchFolder); }))
      return;
    auto listing = research_index_scan(state);
    if (listing.ok()) {
      events.push_back(ProjectEvent::of<ProjectEventKind::ResearchChanged>(listing.value()));
    } else {
      // A failed scan is logged and adds no event.
      log_line("research not listed: " + app_error_text(state.files, listing.error()));
    }
  });
}

}  // namespace vorin
