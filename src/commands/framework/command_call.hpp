#pragma once
// One IPC call on its way through the dispatcher to its command task.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "commands/framework/command_reply.hpp"

namespace vorin {

class AppState;

struct CommandCall {
  std::shared_ptr<AppState> state;
  std::string name;
  nlohmann::json args = nlohmann::json::object();  // the argument object
  CommandReply reply;
};

// A command's task: runs on a worker thread and answers through the call's reply.
using CommandTask = std::function<void(CommandCall&)>;

}  // namespace vorin
