#pragma once
// The front end's view of the commands: every name, and for each built
// command its argument record and its result, from the contracts the
// command table holds (commands/command_contract.hpp).

#include <span>
#include <string>
#include <string_view>

#include "commands/framework/command_table.hpp"
#include "ts_module.hpp"

namespace vorin {

// The TypeScript text of commands.ts after its opening lines: an import of
// the records the contracts name, COMMAND_NAMES and CommandName, then the
// interfaces CommandArgs and CommandResults keyed by built command. The
// records must be declared in the module; a type it lacks is recorded as
// an error of the module.
std::string commands_text(std::span<const std::string_view> names, const CommandTable& table,
                          TsModule& module);

}  // namespace vorin
