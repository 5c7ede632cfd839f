#pragma once
// The seam between the desktop shell and the command layer.
//
// The shell hands every page call it does not serve itself to `CommandLayer::handle` with the
// command name and its arguments as JSON text; the layer answers once through `reply`, from any
// thread: ok true with the result's JSON text, or ok false with the rejection's JSON text (the
// error record or a plain JSON string). The layer sends events through the `EventSink` the shell
// gives it; the sink may be called from any thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/app/project_close.hpp"

namespace vorin {

using ReplyFn = std::function<void(bool ok, std::string json)>;
using CommandHandler = std::function<void(std::string cmd, std::string args_json, ReplyFn reply)>;
using EventSink = std::function<void(std::string event_name, std::string payload_json)>;

struct CommandLayer {
  CommandHandler handle;
  // The application state's close counter, shared with closes running elsewhere.
  std::shared_ptr<CloseCounter> close_counter = std::make_shared<CloseCounter>();
  // The exit step's close of the open project (takes it out of the slot and closes it).
  CloseOpenProject close_open_project;
  // The open project's root folder, for the "vorin-asset" scheme; nothing when none is open.
  std::function<std::optional<std::filesystem::path>()> current_project_root;
};

// Builds the command layer once the shell can deliver events.
using CommandLayerFactory = std::function<CommandLayer(EventSink emit)>;

}  // namespace vorin
