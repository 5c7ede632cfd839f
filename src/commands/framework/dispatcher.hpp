#pragma once
// The command dispatcher: matches a call's command name (byte for byte) and
// starts the command's task on a worker; it never waits for a task.
// `pointer_show` is answered at once with null on the calling thread.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "commands/framework/app_state.hpp"
#include "commands/framework/command_reply.hpp"
#include "commands/framework/command_table.hpp"

namespace vorin {

struct IpcCall {
  std::string name;
  nlohmann::json args = nlohmann::json::object();
  ReplySink reply;
};

// The rejection of a name that is not a command: the JSON string "Command {} not found".
std::string unknown_command_reply(std::string_view name);

class Dispatcher {
 public:
  Dispatcher(std::shared_ptr<AppState> state, const CommandTable& table);

  // Starts the call's task; false when the name is not a command name, in
  // which case the call is left as it was, unanswered.
  bool invoke(IpcCall& call);

  // Invokes, rejecting an unknown name with `unknown_command_reply`.
  void dispatch(IpcCall call);

  // The shell's form: the arguments as JSON text. Empty text or null is no
  // arguments; text that is not a JSON object is refused as invalid args.
  void dispatch_text(std::string name, std::string_view args_json, ReplySink reply);

  const std::shared_ptr<AppState>& state() const { return state_; }

 private:
  std::shared_ptr<AppState> state_;
  const CommandTable& table_;
};

}  // namespace vorin
