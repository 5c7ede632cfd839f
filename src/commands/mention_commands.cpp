// The codex index commands: the entry list, where an entry is mentioned, and
// the patterns the mention matcher searches for.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/codex/codex_index_operations.hpp"

namespace vorin {
namespace {

const CommandDef kMentionCommands[] = {
    {"codex_list", project_command(codex_list)},
    {"mentions", project_command(mentions, arg<std::string>("entryId"))},
    {"codex_patterns", project_command(codex_patterns)},
};

}  // namespace

void add_mention_commands(CommandTable& table) { table.add(kMentionCommands); }

}  // namespace vorin
