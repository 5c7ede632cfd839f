// The plot commands: the book's logline and synopsis, its plot lines, and the
// beat-sheet structure with the plot board's columns. Each answers the
// project's settings.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/plot/plot_operations.hpp"

namespace vorin {
namespace {

Result<ProjectInfo> run_book_set(OpenProject& project, const BookPatch& patch) { return book_set(project, patch); }

Result<ProjectInfo> run_plotlines_set(OpenProject& project, const std::vector<PlotlineDef>& plotlines) {
  return plotlines_set(project, plotlines);
}

Result<ProjectInfo> run_plot_set(OpenProject& project, const PlotConfig& plot) { return plot_set(project, plot); }

const CommandDef kPlotCommands[] = {
    {"book_set", project_command(run_book_set, arg<BookPatch>("patch"))},
    {"plotlines_set", project_command(run_plotlines_set, arg<std::vector<PlotlineDef>>("plotlines"))},
    {"plot_set", project_command(run_plot_set, arg<PlotConfig>("plot"))},
};

}  // namespace

void add_plot_commands(CommandTable& table) { table.add(kPlotCommands); }

}  // namespace vorin
