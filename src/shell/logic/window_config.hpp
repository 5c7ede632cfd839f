#pragma once
// The one window the program opens, as built into the configuration.

#include <string_view>

namespace vorin {

struct WindowConfig {
  std::string_view label = "main";
  std::string_view page = "index.html";
  std::string_view title = "Vorin";
  int width = 1280;
  int height = 820;
  int min_width = 720;
  int min_height = 480;
  bool decorations = false;
  bool native_file_drop = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool focused = true;
  bool shadow = true;
  bool fullscreen = false;
  bool maximized = false;
  bool centered = false;
};

// The window table: exactly the window "main".
inline constexpr WindowConfig kWindowTable[] = {WindowConfig{}};

}  // namespace vorin
