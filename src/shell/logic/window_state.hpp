#pragma once
// The saved state of the program's windows: the window-state file in the app config folder,
// one JSON object keyed by window label.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vorin {

// Which parts of the state are saved or restored.
enum WindowStateFlag : std::uint32_t {
  kStateSize = 1,
  kStatePosition = 2,
  kStateMaximized = 4,
  kStateVisible = 8,
  kStateDecorations = 16,
  kStateFullscreen = 32,
  kStateAll = 63,
};

struct WindowState {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = false;
  bool fullscreen = false;
  bool operator==(const WindowState&) const = default;
};

// JSON form: {"width","height","x","y","maximized","visible","decorated","fullscreen"}.
nlohmann::ordered_json window_state_to_json(const WindowState& state);
// Missing or ill-typed keys keep the given defaults.
WindowState window_state_from_json(const nlohmann::ordered_json& json, WindowState defaults);

using WindowStates = std::map<std::string, WindowState>;

// A missing file is empty; an unreadable one is empty as well (the next save replaces it).
WindowStates read_window_states(const std::filesystem::path& file);
// Writes `state` for `label` under `flags` into the file (other windows and unflagged parts kept).
Status write_window_state(const std::filesystem::path& file, const std::string& label, const WindowState& state,
                          std::uint32_t flags);

}  // namespace vorin
