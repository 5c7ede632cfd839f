// The names commands: the summary of the names data and drawing names (no
// project needed, no file touched), and the open project's shortlist.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/names/names_data.hpp"
#include "core/names/names_generate.hpp"
#include "core/names/names_operations.hpp"
#include "platform/time/now_nanos.hpp"

namespace vorin {
namespace {

Result<NamesInfo> run_names_info(AppState&) { return names_info(names_data()); }

Result<std::vector<GeneratedName>> run_names_generate(AppState&, const NameFilter& filter) {
  return names_generate(names_data(), filter, now_nanos());
}

const CommandDef kNamesCommands[] = {
    {"names_info", command(run_names_info)},
    {"names_generate", command(run_names_generate, arg<NameFilter>("filter"))},
    {"names_shortlist", project_command(names_shortlist)},
    {"names_shortlist_set",
     project_command(names_shortlist_set, arg<std::vector<GeneratedName>>("names"))},
    {"names_shortlist_toggle",
     project_command(names_shortlist_toggle, arg<GeneratedName>("name"), arg<bool>("on"))},
};

}  // namespace

void add_names_commands(CommandTable& table) { table.add(kNamesCommands); }

}  // namespace vorin
