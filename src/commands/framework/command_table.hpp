#pragma once
// The task of every command name. A table starts with every name answering
// {"kind":"not_implemented","message":"not implemented yet: <name>"}; each
// area of commands then puts its built commands in place, one entry each:
//
//   const CommandDef kTrashCommands[] = {
//       {"trash_empty", shared_project_command(trash_empty)},
//   };
//   void add_trash_commands(CommandTable& table) { table.add(kTrashCommands); }

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "commands/framework/command_call.hpp"

namespace vorin {

struct CommandDef {
  std::string_view name;
  CommandTask task;
};

class CommandTable {
 public:
  // Every command name, each answering not_implemented.
  static CommandTable with_all_names();

  // Puts the commands in place. A name that is not a command name is logged and left out.
  void add(std::span<const CommandDef> commands);
  // Adds or replaces a task under any name (test hooks).
  void add_any(std::string_view name, CommandTask task);

  const CommandTask* find(std::string_view name) const;

 private:
  std::unordered_map<std::string, CommandTask> entries_;
};

// The answer of a command whose feature is not built yet.
CommandTask not_implemented_command(std::string_view name);

}  // namespace vorin
