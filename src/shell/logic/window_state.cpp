/*
 * Converts window state to and from JSON and keeps it in a file shared by the window labels.
 * Reading is lenient: whatever can't be used falls back to defaults. Writing reads the file again,
 * changes only the flagged parts of one label, and replaces the file as a whole.
 */
#include "shell/logic/window_state.hpp"

#include <system_error>

#include "core/files/atomic_file.hpp"
#include "core/app/kv_store.hpp"

namespace vorin {
namespace {

// Overwrites out only when the key holds a value of the right type, so the caller must have put
// the default there beforehand.
template <class T>
void read_field(const nlohmann::ordered_json& json, const char* key, T& out) {
  auto it = json.find(key);
  if (it == json.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->get<bool>();
  } else {
    // A fraction such as 800.0 is not an integer and is ignored. An integer such as 3000000000,
    // beyond 32 bits, also leaves the default in place instead of being cut down.
    if (it->is_number_integer()) {
      const auto v = it->get<std::int64_t>();
      if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<T>(v);
    }
  }
}

}  // namespace

nlohmann::ordered_json window_state_to_json(const WindowState& s) {
  return nlohmann::ordered_json{{"width", s.width},         {"height", s.height},   {"x", s.x},
                                {"y", s.y},                 {"maximized", s.maximized},
                                {"visible", s.visible},     {"decorated", s.decorated},
                                {"fullscreen", s.fullscreen}};
}

// The defaults come in by value and serve as the result, so the caller's copy is untouched.
WindowState window_state_from_json(const nlohmann::ordered_json& json, WindowState s) {
  if (!json.is_object()) return s;
  read_field(json, "width", s.width);
  read_field(json, "height", s.height);
  read_field(json, "x", s.x);
  read_field(json, "y", s.y);
  read_field(json, "maximized", s.maximized);
  read_field(json, "visible", s.visible);
  read_field(json, "decorated", s.decorated);
  read_field(json, "fullscreen", s.fullscreen);
  return s;
}

WindowStates read_window_states(const std::filesystem::path& file) {
  WindowStates out;
  auto bytes = read_whole_file(file);
  if (!bytes) return out;
  // A parse error leaves the map empty. Inside a valid object, an entry that is not itself an
  // object is skipped while its neighbours are still read.
  try {
    const auto json = nlohmann::ordered_json::parse(*bytes);
    if (!json.is_object()) return out;
    for (auto it = json.begin(); it != json.end(); ++it)
      if (it->is_object()) out[it.key()] = window_state_from_json(*it, WindowState{});
  } catch (const nlohmann::json::exception&) {
  }
  return out;
}

Status write_window_state(const std::filesystem::path& file, const std::string& label, const WindowState& state,
                          std::uint32_t flags) {
  WindowStates all = read_window_states(file);
  // A label not yet in the file starts from the struct's defaults. With flags 5 (size and
  // maximized), width, height and maximized come from state, while x, y and the rest keep their
  // stored values.
  WindowState merged = all.count(label) ? all[label] : WindowState{};
  if (flags & kStateSize) merged.width = state.width, merged.height = state.height;
  if (flags & kStatePosition) merged.x = state.x, merged.y = state.y;
  if (flags & kStateMaximized) merged.maximized = state.maximized;
  if (flags & kStateVisible) merged.visible = state.visible;
  if (flags & kStateDecorations) merged.decorated = state.decorated;
  if (flags & kStateFullscreen) merged.fullscreen = state.fullscreen;
  all[label] = merged;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [name, s] : all) json[name] = window_state_to_json(s);
  std::error_code ec;
  // A bare file name has no parent folder to create. A folder that already exists sets no error,
  // so ec marks a real failure.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return app_error_io_errno(file.parent_path().string(), ec.value());
  return write_file_atomically(file, KvStore::serialize(json));
}

}  // namespace vorin
