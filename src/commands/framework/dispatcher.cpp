/*
 * Turns a named call into a task queued on the workers. Calls given as JSON text are parsed first
 * and then join the path of ready-made calls: look the name up, move state, arguments and reply
 * sink into one shared object, and submit a closure that runs the task on it. The sink moves along
 * with the call, so a call that fails the lookup can still be answered by its caller.
 */
#include "commands/framework/dispatcher.hpp"

#include <utility>

#include "commands/ipc/ipc_reply.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

// Commands that read neither arguments nor injected values: their arguments are let go at once.
bool ignores_arguments(std::string_view name) {
  return name == "fonts_list" || name == "names_info" || name == "timeline_presets";
}

}  // namespace

std::string unknown_command_reply(std::string_view name) {
  return ipc_reply_body("Command " + std::string(name) + " not found");
}

Dispatcher::Dispatcher(std::shared_ptr<AppState> state, const CommandTable& table)
    : state_(std::move(state)), table_(table) {}

bool Dispatcher::invoke(IpcCall& call) {
  const CommandTask* task = table_.find(call.name);
  if (task == nullptr) return false;
  // Reached only after the lookup, so the name must be in the table here too.
  if (call.name == "pointer_show") {
    if (call.reply) call.reply(true, "null");
    return true;
  }
  if (ignores_arguments(call.name)) call.args = nlohmann::json::object();
  // The closure shares the call, so copying it copies pointers and destroying its last copy
  // releases the reply.
  auto running = std::make_shared<CommandCall>(
      CommandCall{state_, std::move(call.name), std::move(call.args), CommandReply(std::move(call.reply))});
  // A task that cannot be queued (the runtime is shutting down) is dropped, which answers it.
  state_->runtime().workers().submit([task, running] { (*task)(*running); });
  return true;
}

void Dispatcher::dispatch(IpcCall call) {
  if (invoke(call)) return;
  // The name is still intact here, because `invoke` moves from the call only after a successful
  // lookup.
  if (call.reply) call.reply(false, unknown_command_reply(call.name));
}

void Dispatcher::dispatch_text(std::string name, std::string_view args_json, ReplySink reply) {
  IpcCall call{std::move(name), nlohmann::json::object(), std::move(reply)};
  // An unknown name skips parsing, so it is rejected as not found even when its arguments are
  // malformed.
  if (table_.find(call.name) != nullptr && !args_json.empty()) {
    auto args = parse_json_text(args_json);
    if (args.ok() && args->is_object()) {
      call.args = std::move(args).value();
    } else if (!args.ok() || !args->is_null()) {
      const std::string reason = args.ok() ? "the arguments are not a JSON object" : args.error().text();
      if (call.reply)
        call.reply(false, ipc_reply_body("invalid args for command `" + call.name + "`: " + reason));
      return;
    }
  }
  dispatch(std::move(call));
}

}  // namespace vorin
