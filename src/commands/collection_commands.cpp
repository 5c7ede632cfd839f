// The collection commands: listing, saving, deleting and evaluating
// collections, and the custom field definitions.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/collections/collection_operations.hpp"

namespace vorin {
namespace {

// collection_eval takes the id of a collection, while collection_preview takes the query itself
// and so needs no id. fields_set receives a whole list of definitions in one call, and
// collection_save a whole Collection, unlike commands that send a patch for an id.
const CommandDef kCollectionCommands[] = {
    {"collections_list", project_command(collections_list)},
    {"collection_save", project_command(collection_save, arg<Collection>("collection"))},
    {"collection_delete", project_command(collection_delete, arg<std::string>("id"))},
    {"collection_eval", project_command(collection_eval, arg<std::string>("id"))},
    {"collection_preview", project_command(collection_preview, arg<SmartQuery>("query"))},
    {"fields_set", project_command(fields_set, arg<std::vector<FieldDef>>("fields"))},
};

}  // namespace

void add_collection_commands(CommandTable& table) { table.add(kCollectionCommands); }

}  // namespace vorin
