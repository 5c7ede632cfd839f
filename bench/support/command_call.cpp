/*
 * Turns the dispatcher's callback into a blocking call through a promise.
 */
#include "support/command_call.hpp"

#include <future>

namespace vorin::bench {

std::pair<bool, std::string> call_command(Dispatcher& dispatcher, const std::string& name, nlohmann::json args) {
  std::promise<std::pair<bool, std::string>> answer;
  auto future = answer.get_future();
  // Capturing the local promise by reference relies on the wait below, which holds this frame
  // until the answer arrives.
  dispatcher.dispatch(IpcCall{name, std::move(args), [&answer](bool ok, std::string text) {
                                answer.set_value({ok, std::move(text)});
                              }});
  return future.get();
}

}  // namespace vorin::bench
