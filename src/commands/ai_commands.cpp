// The assistant's edit commands: placing suggested edits and notes into a
// scene as review marks, taking its notes out of scenes, saving the text the
// writer settled on, and recording the project as a version. Each runs on the
// blocking pool with the open-project slot held for its whole body.

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/ai/ai_edit_operations.hpp"

namespace vorin {
namespace {

const CommandDef kAiCommands[] = {
    {"ai_place", blocking_slot_command(ai_place, arg<std::string>("doc"), arg<std::string>("baseHash"),
                                       arg<std::vector<AiPlaceItem>>("items"), arg<std::string>("title"),
                                       arg<std::optional<AiRange>>("range"))},
    {"ai_unmark", blocking_slot_command(ai_unmark, arg<std::vector<std::string>>("ids"), arg<std::string>("title"))},
    {"ai_commit", blocking_slot_command(ai_commit, arg<std::string>("title"))},
    {"ai_resolve", blocking_slot_command(ai_resolve, arg<std::string>("doc"), arg<std::string>("baseHash"),
                                         arg<std::string>("body", kArgBodyLimit), arg<bool>("accepted"),
                                         arg<std::string>("title"))},
};

}  // namespace

void add_ai_commands(CommandTable& table) { table.add(kAiCommands); }

}  // namespace vorin
