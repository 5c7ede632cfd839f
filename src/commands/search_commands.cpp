// The search commands: searching the project, checking a pattern, and
// replacing in two steps (preview, then apply with versions before and after).

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/search/replace_operations.hpp"
#include "core/search/search_matcher.hpp"

namespace vorin {
namespace {

const CommandDef kSearchCommands[] = {
    {"search", shared_project_command(search, arg<SearchQuery>("query"))},
    {"regex_check", stateless_command(regex_check, arg<std::string>("pattern"))},
    {"replace_preview",
     shared_project_command(replace_preview, arg<SearchQuery>("query"), arg<std::string>("replacement"))},
    {"replace_apply", shared_project_command(replace_apply, arg<SearchQuery>("query"),
                                             arg<std::string>("replacement"),
                                             arg<std::optional<std::vector<HitRef>>>("hits"))},
};

}  // namespace

void add_search_commands(CommandTable& table) { table.add(kSearchCommands); }

}  // namespace vorin
