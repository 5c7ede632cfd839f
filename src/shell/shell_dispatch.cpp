/*
 * Routes each page call by name, trying the shell's operations, then its own commands, then the
 * command layer. The first taker owns the reply.
 */
#include "shell/shell_dispatch.hpp"

#include <nlohmann/json.hpp>

#include "shell/logic/shell_capability.hpp"

namespace vorin {

void reject_with_error(const ReplyFn& reply, std::string_view kind, const std::string& message) {
  // Bytes that are not UTF-8 are replaced, since a strict dump would throw and the page would get
  // no answer.
  reply(false, nlohmann::ordered_json{{"kind", kind}, {"message", message}}.dump(
                   -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void reject_invalid_args(const ReplyFn& reply, std::string_view key, std::string_view cmd, std::string_view reason) {
  const std::string text =
      "invalid args `" + std::string(key) + "` for command `" + std::string(cmd) + "`: " + std::string(reason);
  reply(false, nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void dispatch_page_call(Shell& shell, std::string cmd, std::string args_json, ReplyFn reply) {
  constexpr std::string_view kShellPrefix = "shell:";
  if (cmd.starts_with(kShellPrefix)) {
    // "shell:window.title" becomes "window.title", the form that the grant check and
    // run_shell_operation expect.
    const std::string operation = cmd.substr(kShellPrefix.size());
    if (!is_shell_operation_granted(operation, "main")) {
      reject_with_error(reply, "invalid", "shell operation not allowed: " + operation);
      return;
    }
    run_shell_operation(shell, operation, args_json, reply);
    return;
  }
  // Asked before the layer, so a name the shell answers never gets there.
  if (run_shell_command(shell, cmd, args_json, reply)) return;
  if (!shell.layer.handle) {
    reject_with_error(reply, "not_implemented", "not implemented yet: " + cmd);
    return;
  }
  // The strings and the reply are moved only here, after their last other use.
  shell.layer.handle(std::move(cmd), std::move(args_json), std::move(reply));
}

}  // namespace vorin
