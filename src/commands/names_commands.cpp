// The names commands: the summary of the names data and drawing names. Neither
// needs an open project or touches a file.

#include "commands/command_areas.hpp"
#include "commands/command_task.hpp"
#include "core/names/names_data.hpp"
#include "core/names/names_generate.hpp"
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
};

}  // namespace

void add_names_commands(CommandTable& table) { table.add(kNamesCommands); }

}  // namespace vorin
