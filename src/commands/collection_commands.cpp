// The collection commands: listing, saving, deleting and evaluating
// collections, and the custom field definitions.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/collections/collection_operations.hpp"

namespace vorin {
namespace {

Result<std::vector<Collection>> run_collections_list(OpenProject& project) { return collections_list(project); }

Result<CollectionSaved> run_collection_save(OpenProject& project, const Collection& collection) {
  return collection_save(project, collection);
}

Result<std::vector<Collection>> run_collection_delete(OpenProject& project, const std::string& id) {
  return collection_delete(project, id);
}

Result<std::vector<std::string>> run_collection_eval(OpenProject& project, const std::string& id) {
  return collection_eval(project, id);
}

Result<std::vector<std::string>> run_collection_preview(OpenProject& project, const SmartQuery& query) {
  return collection_preview(project, query);
}

Result<ProjectInfo> run_fields_set(OpenProject& project, const std::vector<FieldDef>& fields) {
  return fields_set(project, fields);
}

const CommandDef kCollectionCommands[] = {
    {"collections_list", project_command(run_collections_list)},
    {"collection_save", project_command(run_collection_save, arg<Collection>("collection"))},
    {"collection_delete", project_command(run_collection_delete, arg<std::string>("id"))},
    {"collection_eval", project_command(run_collection_eval, arg<std::string>("id"))},
    {"collection_preview", project_command(run_collection_preview, arg<SmartQuery>("query"))},
    {"fields_set", project_command(run_fields_set, arg<std::vector<FieldDef>>("fields"))},
};

}  // namespace

void add_collection_commands(CommandTable& table) { table.add(kCollectionCommands); }

}  // namespace vorin
