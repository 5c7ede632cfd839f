#pragma once
// The plot's part in the open project: the snapshot's plot settings, plot
// lines, logline and synopsis, read from the project file.

#include "core/project/project_hooks.hpp"

namespace vorin {

void register_plot_hooks(ProjectHooks& hooks);

}  // namespace vorin
