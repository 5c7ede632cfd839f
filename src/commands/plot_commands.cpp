// The plot commands: the book's logline and synopsis, its plot lines, and the
// beat-sheet structure with the plot board's columns. Each answers the
// project's settings.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/plot/plot_operations.hpp"

namespace vorin {
namespace {

const CommandDef kPlotCommands[] = {
    {"book_set", project_command(book_set, arg<BookPatch>("patch"))},
    {"plotlines_set", project_command(plotlines_set, arg<std::vector<PlotlineDef>>("plotlines"))},
    {"plot_set", project_command(plot_set, arg<PlotConfig>("plot"))},
};

}  // namespace

void add_plot_commands(CommandTable& table) { table.add(kPlotCommands); }

}  // namespace vorin
