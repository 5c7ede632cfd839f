// Writes commands.ts as the generator writes it once one command's declaration
// in C++ changed and the front end did not follow, for the front-end contract
// test (frontend_contract_test.sh).
//
//   contract_variant <folder> <change>
//     renamed-key     doc_write declares "base_hash" where the front end sends "baseHash"
//     changed-result  codex_set answers the entry list where the front end takes one entry
//     dropped-key     names_shortlist_toggle takes no "on"

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/framework/command_areas.hpp"
#include "commands/framework/command_task.hpp"
#include "core/codex/codex_entry.hpp"
#include "core/codex/codex_entry_records.hpp"
#include "core/documents/document_records.hpp"
#include "core/names/generated_name.hpp"
#include "frontend_records.hpp"
#include "frontend_type_files.hpp"

using namespace vorin;

namespace {

// A body of the declared signature; the test never calls it.
template <class R, class... T>
Result<R> unused_body(OpenProject&, T...) {
  return AppError::invalid("not called");
}

bool change(CommandTable& table, std::string_view name) {
  if (name == "renamed-key") {
    const CommandDef changed[] = {{"doc_write", project_command(unused_body<WriteResult, std::string, std::string, std::string>,
                                                                 arg<std::string>("id"), arg<std::string>("body"),
                                                                 arg<std::string>("base_hash"))}};
    table.add(changed);
  } else if (name == "changed-result") {
    const CommandDef changed[] = {{"codex_set", project_command(unused_body<std::vector<CodexEntry>, std::string, CodexPatch>,
                                                                 arg<std::string>("id"), arg<CodexPatch>("patch"))}};
    table.add(changed);
  } else if (name == "dropped-key") {
    const CommandDef changed[] = {{"names_shortlist_toggle",
                                   project_command(unused_body<std::vector<GeneratedName>, GeneratedName>,
                                                   arg<GeneratedName>("name"))}};
    table.add(changed);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: contract_variant <folder> renamed-key|changed-result|dropped-key\n";
    return 2;
  }
  CommandTable table = app_command_table();
  if (!change(table, argv[2])) {
    std::cerr << "contract_variant: no change named " << argv[2] << "\n";
    return 2;
  }
  TsModule module;
  declare_frontend_records(module);
  auto file = commands_file(table, module);
  if (!file) {
    std::cerr << file.error() << "\n";
    return 1;
  }
  std::ofstream out(std::string(argv[1]) + "/" + std::string(file.value().name), std::ios::binary | std::ios::trunc);
  out << file.value().text;
  return out.flush() ? 0 : 1;
}
