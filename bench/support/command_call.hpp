#pragma once
// Calling a command through the dispatcher as the front end does, and waiting
// for its answer.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "commands/framework/dispatcher.hpp"

namespace vorin::bench {

// Whether the command answered ok, and its answer's text.
std::pair<bool, std::string> call_command(Dispatcher& dispatcher, const std::string& name, nlohmann::json args);

}  // namespace vorin::bench
