/*
 * Adds a callback that fills the plot fields of the project info from the configuration held in
 * the state, parsed again on each call and not cached.
 */
#include "core/plot/plot_hooks.hpp"

#include "core/plot/plot_reading.hpp"
#include "core/project/project_info.hpp"
#include "core/project/project_state.hpp"

namespace vorin {

void register_plot_hooks(ProjectHooks& hooks) {
  hooks.info_read.push_back([](ProjectState& state, ProjectInfo& info) {
    info.plot = read_plot_config(state.config);
    info.plotlines = read_plotlines(state.config);
    info.logline = read_text_setting(state.config, "logline");
    info.synopsis = read_text_setting(state.config, "synopsis");
  });
}

}  // namespace vorin
