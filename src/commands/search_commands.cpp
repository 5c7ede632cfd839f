// The search commands: searching the project, checking a pattern, and
// replacing in two steps (preview, then apply with versions before and after).

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/search/replace_operations.hpp"
#include "core/search/search_matcher.hpp"
#include "core/search/search_project.hpp"

namespace vorin {
namespace {

Result<SearchResults> run_search(OpenProject& project, SearchQuery query) {
  ProjectGuard state = project_lock(project);
  return search_project(*state, query, std::nullopt, kSearchHitLimit);
}

Result<std::optional<std::string>> run_regex_check(AppState&, std::string pattern) { return regex_check(pattern); }

const CommandDef kSearchCommands[] = {
    {"search", shared_project_command(run_search, arg<SearchQuery>("query"))},
    {"regex_check", command(run_regex_check, arg<std::string>("pattern"))},
    {"replace_preview",
     shared_project_command(replace_preview, arg<SearchQuery>("query"), arg<std::string>("replacement"))},
    {"replace_apply", shared_project_command(replace_apply, arg<SearchQuery>("query"),
                                             arg<std::string>("replacement"),
                                             arg<std::optional<std::vector<HitRef>>>("hits"))},
};

}  // namespace

void add_search_commands(CommandTable& table) { table.add(kSearchCommands); }

}  // namespace vorin
