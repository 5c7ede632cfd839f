// The codex entry commands: making entries (of a kind, from a template, from
// a generated name), changing them, and the writer's own kinds.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/codex/codex_entry_operations.hpp"
#include "core/codex/codex_kind_operations.hpp"

namespace vorin {
namespace {

const CommandDef kCodexEntryCommands[] = {
    {"codex_create",
     project_command(codex_create, arg<CodexKind>("kind"), arg<std::optional<std::string>>("customKind"),
                     arg<std::string>("title"), arg<std::vector<Alias>>("aliases"),
                     arg<std::optional<std::string>>("template"))},
    {"codex_from_name", project_command(codex_from_name, arg<GeneratedName>("name"))},
    {"codex_set", project_command(codex_set, arg<std::string>("id"), arg<CodexPatch>("patch"))},
    {"codex_kind_create", project_command(codex_kind_create, arg<std::string>("name"), arg<Ink>("color"))},
    {"codex_kind_set",
     project_command(codex_kind_set, arg<std::string>("id"), arg<CodexKindPatch>("patch"))},
    {"codex_kind_delete", project_command(codex_kind_delete, arg<std::string>("id"),
                                          arg<std::optional<CodexKindMove>>("moveTo"))},
};

}  // namespace

void add_codex_entry_commands(CommandTable& table) { table.add(kCodexEntryCommands); }

}  // namespace vorin
