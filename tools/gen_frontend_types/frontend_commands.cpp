/*
 * Builds the command part of the generated TypeScript in one pass over the names, filling three
 * pieces side by side: the name literals, the argument records and the results. Types are looked
 * up in the module, which must already hold the records; a failed lookup is recorded there, and
 * the text is still returned.
 */
#include "frontend_commands.hpp"

#include <set>
#include <vector>

#include "ts_shape_type.hpp"
#include "ts_text.hpp"

namespace vorin {
namespace {

// "key: T", or "key?: T | null" for an argument the command may go without.
std::string arg_member(TsModule& module, std::string_view command, const CommandArgContract& arg,
                       std::set<std::string>& named) {
  const JsonShape shape = arg.shape();
  const std::string wanted_by = std::string(command) + "." + std::string(arg.key);
  // The optional kind shows up twice: as "?:" on the key here, and as "| null" in the type that
  // ts_type_of_shape returns.
  const bool optional = shape.kind == JsonShapeKind::optional;
  return ts_property_name(arg.key) + (optional ? "?: " : ": ") +
         ts_type_of_shape(module, shape, wanted_by, &named).text;
}

}  // namespace

std::string commands_text(std::span<const std::string_view> names, const CommandTable& table,
                          TsModule& module) {
  std::vector<std::string> literals;
  std::string args = "export interface CommandArgs {\n";
  std::string results = "export interface CommandResults {\n";
  // Shared by all arguments and results, so a record used by many commands is kept once, in sorted
  // order.
  std::set<std::string> named;
  for (const std::string_view name : names) {
    literals.push_back(ts_string_literal(name));
    const CommandContract* contract = table.contract(name);
    // A name without a contract stays in COMMAND_NAMES but gets no key in either interface, which
    // keeps it out of BuiltCommand.
    if (!contract) continue;
    std::vector<std::string> members;
    for (const CommandArgContract& arg : contract->args) members.push_back(arg_member(module, name, arg, named));
    args += ts_object_member("  " + std::string(name) + ": ", members);
    results += "  " + std::string(name) + ": " +
               ts_type_of_shape(module, contract->result(), std::string(name) + " (its result)", &named).text + ";\n";
  }
  // The import comes first in the text but can only be written now, once the loop has collected
  // every name.
  return "\n" + ts_type_import(named) + "\n" +
         "/** Every command the core answers to, in the order of the command layer's list. */\n" +
         ts_list_constant("COMMAND_NAMES", literals) + "\n" +
         "export type CommandName = (typeof COMMAND_NAMES)[number];\n\n" +
         "/**\n"
         " * The argument record of each built command, keys as the command declares them: an\n"
         " * argument it may go without is `key?:`. The commands not listed answer not_implemented.\n"
         " */\n" +
         args + "}\n\n" + "/** What each built command answers; null for a command without a value. */\n" + results +
         "}\n\n" + "/** A command the core has built. */\n" + "export type BuiltCommand = keyof CommandArgs;\n";
}

}  // namespace vorin
