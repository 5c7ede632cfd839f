// The features that keep state in an open project or work at its turning
// points, each registering its own hooks; the order here is the order they run in.

#include "core/calendars/calendar_hooks.hpp"
#include "core/codex/codex_hooks.hpp"
#include "core/collections/collection_hooks.hpp"
#include "core/plot/plot_hooks.hpp"
#include "core/conflicts/conflict_hooks.hpp"
#include "core/history/history_hooks.hpp"
#include "core/project/project_hooks.hpp"
#include "core/research/research_hooks.hpp"
#include "core/revisions/revision_hooks.hpp"
#include "core/stats/stats_hooks.hpp"

namespace vorin {

void register_project_features(ProjectHooks& hooks) {
  register_stats_hooks(hooks);
  register_codex_hooks(hooks);
  register_conflict_hooks(hooks);
  register_plot_hooks(hooks);  // before the collections: the fields follow the plot
  register_collection_hooks(hooks);
  register_research_hooks(hooks);
  register_revision_hooks(hooks);
  register_calendar_hooks(hooks);
  register_history_hooks(hooks);
}

}  // namespace vorin
