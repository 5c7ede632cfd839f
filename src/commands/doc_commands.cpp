// The document commands: read, save with the base-hash check, change
// metadata, keep unsaved text.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/editing/doc_operations.hpp"
#include "core/editing/doc_meta_operations.hpp"

namespace vorin {
namespace {

const CommandDef kDocCommands[] = {
    {"doc_read", project_command(doc_read, arg<std::string>("id"))},
    {"doc_write",
     project_command(doc_write, arg<std::string>("id"), arg<std::string>("body", kArgBodyLimit), arg<std::string>("baseHash"))},
    {"doc_set_meta", project_command(doc_set_meta, arg<std::string>("id"), arg<MetaPatch>("patch"))},
    {"recovery_save",
     project_command(recovery_save, arg<std::string>("id"), arg<std::string>("title"), arg<std::string>("body", kArgBodyLimit))},
};

}  // namespace

void add_doc_commands(CommandTable& table) { table.add(kDocCommands); }

}  // namespace vorin
