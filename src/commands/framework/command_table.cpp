/*
 * Maps command names to tasks. Placeholders go in first and built commands replace them, so a
 * listed name without a built task still yields an answer.
 */
#include "commands/framework/command_table.hpp"

#include "commands/framework/command_names.hpp"
#include "commands/ipc/ipc_reply.hpp"
#include "base/log_line.hpp"

namespace vorin {

CommandTask not_implemented_command(std::string_view name) {
  return [reply = ipc_error_reply(AppError::not_implemented(std::string(name)))](CommandCall& call) {
    call.reply.reject(reply);
  };
}

CommandTable CommandTable::with_all_names() {
  CommandTable table;
  for (const std::string_view name : command_names())
    table.entries_.emplace(std::string(name), not_implemented_command(name));
  return table;
}

void CommandTable::add(std::span<const CommandDef> commands) {
  for (const CommandDef& command : commands) {
    if (!is_command_name(command.name)) {
      log_line("not a command name, left out: " + std::string(command.name));
      continue;
    }
    // Assignment replaces the placeholder; of two definitions with the same name, the later wins.
    entries_[std::string(command.name)] = command.task;
  }
}

void CommandTable::add_any(std::string_view name, CommandTask task) {
  entries_[std::string(name)] = std::move(task);
}

// The pointer stays valid while the map grows, as unordered_map does not move its elements.
const CommandTask* CommandTable::find(std::string_view name) const {
  const auto found = entries_.find(std::string(name));
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace vorin
