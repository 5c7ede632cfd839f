#pragma once
// The front end's generated files: records.ts (the records of the table in
// frontend_records.cpp) and commands.ts (every command name, and each built
// command's arguments and result), each opening
// with a line that says it is generated and by what.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "commands/framework/command_table.hpp"
#include "ts_module.hpp"

namespace vorin {

struct GeneratedFile {
  std::string_view name;  // "records.ts"
  std::string text;
};

// The folder of the committed files, relative to the source tree.
inline constexpr std::string_view kGeneratedTypesFolder = "frontend/src/shared/generated";
// What writes the committed files anew.
inline constexpr std::string_view kRefreshCommand = "scripts/generate-frontend-types";

// records.ts from the declarations in the module, or the module's errors, one per line.
Result<GeneratedFile, std::string> records_file(const TsModule& module);
// commands.ts from the command names and the table's contracts, whose types the module declares.
Result<GeneratedFile, std::string> commands_file(const CommandTable& table, TsModule& module);

// events.ts from the payloads the event kinds declare, whose types the module declares.
Result<GeneratedFile, std::string> events_file(TsModule& module);

// The three files, from the table of records, the program's command table and the event kinds.
Result<std::vector<GeneratedFile>, std::string> frontend_type_files();

}  // namespace vorin
