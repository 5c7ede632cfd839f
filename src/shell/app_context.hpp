#pragma once
// Everything the program needs to open its window, assembled once at start-up and immutable
// afterwards: identity, the window entry, the page's policy, the updater settings and the
// embedded front end.

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/logic/window_config.hpp"
#include "shell/embedded_frontend.hpp"

namespace vorin {

struct AppContext {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::span<const WindowConfig> windows;
  std::string content_security_policy;
  nlohmann::ordered_json updater;
  std::span<const EmbeddedFile> frontend;
};

AppContext build_app_context();

// The window entry with that label, or null.
const WindowConfig* find_window_config(const AppContext& context, std::string_view label);

}  // namespace vorin
