#pragma once
// The desktop shell's own state: the application, its one window and web view, the command
// layer it dispatches to and the page's stores. Lives on the main thread only.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <optional>
#include <string>

#include "core/app/kv_store.hpp"
#include "shell/logic/window_state.hpp"
#include "shell/app_context.hpp"
#include "commands/framework/command_seam.hpp"

namespace vorin {

struct Shell {
  AppContext context;
  std::optional<std::string> profile;  // as read at start-up
  GtkApplication* app = nullptr;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitWebContext* web_context = nullptr;
  CommandLayer layer;
  std::string bridge_key;  // per launch; the page's calls must carry it
  bool automation = false;
  // The window's state as last seen (size and position of the normal, unmaximized window).
  WindowState state;
  bool focused = false;
  bool state_saved = false;
  // The page's key-value stores, by file name inside the app data folder.
  std::map<std::string, KvStore> stores;
};

// The one shell of the process (main thread only).
Shell& shell();

}  // namespace vorin
