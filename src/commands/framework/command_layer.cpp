/*
 * Joins the dispatcher, the application state and the command table into the callbacks the desktop
 * shell holds: calls enter through handle, and events leave through emit.
 */
#include "commands/framework/command_layer.hpp"

#include <memory>

#include "commands/framework/command_areas.hpp"
#include "commands/framework/dispatcher.hpp"

namespace vorin {

CommandLayer make_app_command_layer(EventSink emit) {
  AppServices services;
  services.send_event = [emit = std::move(emit)](std::string_view name,
                                                 std::string_view payload) -> Result<void, std::string> {
    // With no sink the event is dropped and the sender still sees success.
    if (emit) emit(std::string(name), std::string(payload));
    return {};
  };
  // Lives until the process ends: command tasks may still run while the program exits.
  auto* dispatcher =
      new Dispatcher(std::make_shared<AppState>(std::move(services)), app_command_table());
  const std::shared_ptr<AppState> state = dispatcher->state();

  CommandLayer layer;
  layer.handle = [dispatcher](std::string cmd, std::string args_json, ReplyFn reply) {
    dispatcher->dispatch_text(std::move(cmd), args_json, std::move(reply));
  };
  // Replaces the layer's default counter, so the shell and the state watch the same count of
  // closes.
  layer.close_counter = state->close_counter();
  layer.close_open_project = [state] { return state->close_open_project(); };
  layer.current_project_root = [state] { return state->current_project_root(); };
  return layer;
}

}  // namespace vorin
