// The family commands: suggesting names for a relative (no project needed).

#include "commands/command_areas.hpp"
#include "commands/command_task.hpp"
#include "core/families/family_rules.hpp"
#include "core/families/family_suggest.hpp"
#include "core/names/names_data.hpp"
#include "platform/time/now_nanos.hpp"

namespace vorin {
namespace {

Result<FamilySuggestion> run_family_suggest(AppState&, const FamilyRequest& request) {
  return family_suggest(names_data(), family_rules(), request, now_nanos());
}

const CommandDef kFamilyCommands[] = {
    {"family_suggest", command(run_family_suggest, arg<FamilyRequest>("request"))},
};

}  // namespace

void add_family_commands(CommandTable& table) { table.add(kFamilyCommands); }

}  // namespace vorin
