// The document commands: read, save with the base-hash check, change
// metadata, keep unsaved text.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/documents/doc_operations.hpp"
#include "core/documents/doc_meta_operations.hpp"

namespace vorin {
namespace {

Result<DocRead> run_doc_read(OpenProject& project, const std::string& id) { return doc_read(project, id); }

Result<WriteResult> run_doc_write(OpenProject& project, const std::string& id, const std::string& body,
                                  const std::string& base_hash) {
  return doc_write(project, id, body, base_hash);
}

Result<DocMeta> run_doc_set_meta(OpenProject& project, const std::string& id, const MetaPatch& patch) {
  return doc_set_meta(project, id, patch);
}

Result<std::string> run_recovery_save(OpenProject& project, const std::string& id, const std::string& title,
                                      const std::string& body) {
  return recovery_save(project, id, title, body);
}

const CommandDef kDocCommands[] = {
    {"doc_read", project_command(run_doc_read, arg<std::string>("id"))},
    {"doc_write",
     project_command(run_doc_write, arg<std::string>("id"), arg<std::string>("body", kArgBodyLimit), arg<std::string>("baseHash"))},
    {"doc_set_meta", project_command(run_doc_set_meta, arg<std::string>("id"), arg<MetaPatch>("patch"))},
    {"recovery_save",
     project_command(run_recovery_save, arg<std::string>("id"), arg<std::string>("title"), arg<std::string>("body", kArgBodyLimit))},
};

}  // namespace

void add_doc_commands(CommandTable& table) { table.add(kDocCommands); }

}  // namespace vorin
