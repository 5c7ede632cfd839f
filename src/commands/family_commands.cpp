// The family commands: suggesting names for a relative (no project needed),
// making a plan's entries, and adding and removing ties between entries.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/families/family_operations.hpp"
#include "core/families/family_suggest.hpp"

namespace vorin {
namespace {

const CommandDef kFamilyCommands[] = {
    {"family_suggest", stateless_command(family_suggest, arg<FamilyRequest>("request"))},
    {"family_create", project_command(family_create, arg<FamilyPlan>("plan"))},
    {"codex_family_link", project_command(codex_family_link, arg<std::string>("fromId"),
                                          arg<FamilyRelation>("relation"), arg<std::string>("ofId"))},
    {"codex_family_unlink", project_command(codex_family_unlink, arg<std::string>("aId"),
                                            arg<std::string>("bId"), arg<std::optional<FamilyRelation>>("relation"))},
};

}  // namespace

void add_family_commands(CommandTable& table) { table.add(kFamilyCommands); }

}  // namespace vorin
