#pragma once
// The page's bridge: `window.__VORIN__ = { invoke, listen }` defined by a user script at document
// start in the top frame, calls carried to the shell through a script message handler with
// reply, and events delivered to the page on the main thread.

#include <functional>
#include <string>
#include <string_view>

#include "shell/shell_state.hpp"

namespace vorin {

// The script that defines the page's API; `key` is the launch's random key.
std::string bridge_user_script(std::string_view key);

// Adds the user script and the message handler "vorin" to the manager. Calls from another
// origin than the app's, or without the key, are refused.
void install_ipc_bridge(Shell& shell, WebKitUserContentManager* manager);

// Hands the event to the page's listeners (main thread). `done` learns whether the page got it
// and whether a listener prevented the default (for "shell://close-requested").
void deliver_event(Shell& shell, const std::string& name, const std::string& payload_json,
                   std::function<void(bool delivered, bool prevented)> done);

// The sink the command layer emits through: callable from any thread; each event is carried to
// the main thread by one dispatch call. A failed emit is only logged.
EventSink make_event_sink();

}  // namespace vorin
