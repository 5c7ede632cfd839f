// The codex entry commands: making entries (of a kind, from a template, from
// a generated name), changing them, and the writer's own kinds.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/codex/codex_entry_operations.hpp"
#include "core/codex/codex_kind_operations.hpp"

namespace vorin {
namespace {

Result<CodexCreated> run_codex_create(OpenProject& project, const CodexKind& kind,
                                      const std::optional<std::string>& custom_kind, const std::string& title,
                                      const std::vector<Alias>& aliases,
                                      const std::optional<std::string>& template_ref) {
  return codex_create(project, kind, custom_kind, title, aliases, template_ref);
}

Result<CodexCreated> run_codex_from_name(OpenProject& project, const GeneratedName& name) {
  return codex_from_name(project, name);
}

Result<CodexEntry> run_codex_set(OpenProject& project, const std::string& id, const CodexPatch& patch) {
  return codex_set(project, id, patch);
}

Result<CodexKindMade> run_codex_kind_create(OpenProject& project, const std::string& name, const Ink& color) {
  return codex_kind_create(project, name, color);
}

Result<ProjectInfo> run_codex_kind_set(OpenProject& project, const std::string& id, const CodexKindPatch& patch) {
  return codex_kind_set(project, id, patch);
}

Result<ProjectInfo> run_codex_kind_delete(OpenProject& project, const std::string& id,
                                          const std::optional<CodexKindMove>& move_to) {
  return codex_kind_delete(project, id, move_to);
}

const CommandDef kCodexEntryCommands[] = {
    {"codex_create",
     project_command(run_codex_create, arg<CodexKind>("kind"), arg<std::optional<std::string>>("customKind"),
                     arg<std::string>("title"), arg<std::vector<Alias>>("aliases"),
                     arg<std::optional<std::string>>("template"))},
    {"codex_from_name", project_command(run_codex_from_name, arg<GeneratedName>("name"))},
    {"codex_set", project_command(run_codex_set, arg<std::string>("id"), arg<CodexPatch>("patch"))},
    {"codex_kind_create", project_command(run_codex_kind_create, arg<std::string>("name"), arg<Ink>("color"))},
    {"codex_kind_set",
     project_command(run_codex_kind_set, arg<std::string>("id"), arg<CodexKindPatch>("patch"))},
    {"codex_kind_delete", project_command(run_codex_kind_delete, arg<std::string>("id"),
                                          arg<std::optional<CodexKindMove>>("moveTo"))},
};

}  // namespace

void add_codex_entry_commands(CommandTable& table) { table.add(kCodexEntryCommands); }

}  // namespace vorin
