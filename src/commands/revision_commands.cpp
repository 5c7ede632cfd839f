// The revision-round commands: start a round, read the rounds, the marks of
// the editor's text, a document against a round, and ending revising. Every
// body runs on the blocking pool.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/revisions/revision_operations.hpp"

namespace vorin {
namespace {

const CommandDef kRevisionCommands[] = {
    {"revision_start", blocking_project_command(revision_start)},
    {"revision_status", blocking_project_command(revision_status)},
    {"revision_marks", blocking_project_command(revision_marks, arg<std::string>("id"), arg<std::string>("body", kArgBodyLimit))},
    {"revision_compare", blocking_project_command(revision_compare, arg<std::string>("id"), arg<std::uint32_t>("round"),
                                          arg<DiffGranularity>("granularity"))},
    {"revision_end", blocking_project_command(revision_end)},
};

}  // namespace

void add_revision_commands(CommandTable& table) { table.add(kRevisionCommands); }

}  // namespace vorin
