// The codex index commands: the entry list, where an entry is mentioned, and
// the patterns the mention matcher searches for.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/codex/codex_index_operations.hpp"

namespace vorin {
namespace {

Result<std::vector<CodexEntry>> run_codex_list(OpenProject& project) { return codex_list(*project_lock(project)); }

Result<std::vector<Mention>> run_mentions(OpenProject& project, const std::string& entry_id) {
  return mentions(*project_lock(project), entry_id);
}

Result<std::vector<CodexPattern>> run_codex_patterns(OpenProject& project) {
  return codex_patterns(*project_lock(project));
}

const CommandDef kMentionCommands[] = {
    {"codex_list", project_command(run_codex_list)},
    {"mentions", project_command(run_mentions, arg<std::string>("entryId"))},
    {"codex_patterns", project_command(run_codex_patterns)},
};

}  // namespace

void add_mention_commands(CommandTable& table) { table.add(kMentionCommands); }

}  // namespace vorin
