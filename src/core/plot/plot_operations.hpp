#pragma once
// The plot commands: the book's logline and synopsis, its plot lines, and the
// beat-sheet structure and plot-board columns, each edited in place in
// "vorin.yaml" so that the writer's comments and other lines stay as they are.

#include <vector>

#include "base/result.hpp"
#include "core/project/plot_config.hpp"
#include "core/project/open_project.hpp"
#include "core/project/project_info.hpp"

namespace vorin {

Result<ProjectInfo> book_set(OpenProject& project, const BookPatch& patch);
Result<ProjectInfo> plotlines_set(OpenProject& project, const std::vector<PlotlineDef>& plotlines);
Result<ProjectInfo> plot_set(OpenProject& project, const PlotConfig& plot);

// The same, under the project lock the caller holds.
Result<ProjectInfo> book_set_locked(ProjectState& state, const BookPatch& patch);
Result<ProjectInfo> plotlines_set_locked(ProjectState& state, const std::vector<PlotlineDef>& plotlines);
Result<ProjectInfo> plot_set_locked(ProjectState& state, const PlotConfig& plot);

}  // namespace vorin
