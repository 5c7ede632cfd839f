// The template commands: the listing and saving a document as a template.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/templates/template_operations.hpp"

namespace vorin {
namespace {

const CommandDef kTemplateCommands[] = {
    {"templates_list", project_command(templates_list)},
    {"template_save", project_command(template_save, arg<std::string>("from"), arg<std::string>("title"))},
};

}  // namespace

void add_template_commands(CommandTable& table) { table.add(kTemplateCommands); }

}  // namespace vorin
