#pragma once
// What a command takes and answers, as its registration declared it: the key
// and JSON shape of each argument, in declaration order, and the shape of its
// result. The registration templates (command_task.hpp) fill it from the
// body's signature; the front end's generated command types are written from it.

#include <string_view>
#include <utility>
#include <vector>

#include "commands/framework/command_call.hpp"
#include "platform/json/json_shape.hpp"

namespace vorin {

struct CommandArgContract {
  std::string_view key;
  JsonShapeOf shape = nullptr;
};

struct CommandContract {
  std::vector<CommandArgContract> args;
  JsonShapeOf result = nullptr;
};

// A command's task with its contract; stands for the task where only the task is wanted.
struct ContractedTask {
  CommandTask task;
  CommandContract contract;

  operator CommandTask() const& { return task; }
  operator CommandTask() && { return std::move(task); }
};

}  // namespace vorin
