/*
 * Decides which operations a window may call, from one fixed table of names. The table is handed
 * out whole as a span, and the check looks a name up in the same table, so the published list and
 * the granted set can't differ. A name that is not listed is refused.
 */
#include "shell/logic/shell_capability.hpp"

#include <algorithm>
#include <array>

namespace vorin {
namespace {

// The array size has to follow the list when a name is added or removed. Too small a number does
// not compile, but too large a one does: the spare elements become empty names, and an empty
// operation would then be granted.
constexpr std::array<std::string_view, 120> kOperations = {
    // application (8)
    "app.name", "app.version", "app.identifier", "app.shell_version", "app.bundle_type",
    "app.supports_multiple_windows", "app.register_listener", "app.remove_listener",
    // events (4)
    "event.emit", "event.emit_to", "event.listen", "event.unlisten",
    // paths (8)
    "path.resolve_directory", "path.resolve", "path.normalize", "path.join", "path.dirname", "path.basename",
    "path.extname", "path.is_absolute",
    // images (5)
    "image.new", "image.from_bytes", "image.from_path", "image.rgba", "image.size",
    // resources (1)
    "resources.close",
    // menus (22)
    "menu.new", "menu.append", "menu.prepend", "menu.insert", "menu.remove", "menu.remove_at", "menu.items",
    "menu.get", "menu.popup", "menu.create_default", "menu.set_as_app_menu", "menu.set_as_window_menu",
    "menu.text", "menu.set_text", "menu.is_enabled", "menu.set_enabled", "menu.set_accelerator",
    "menu.set_as_windows_menu", "menu.set_as_help_menu", "menu.is_checked", "menu.set_checked", "menu.set_icon",
    // tray icon (12)
    "tray.new", "tray.get_by_id", "tray.remove_by_id", "tray.set_icon", "tray.set_menu", "tray.set_tooltip",
    "tray.set_title", "tray.set_visible", "tray.set_temp_dir_path", "tray.set_icon_as_template",
    "tray.set_show_menu_on_left_click", "tray.set_icon_with_as_template",
    // web view (4)
    "webview.list", "webview.position", "webview.size", "webview.toggle_devtools",
    // window queries (28)
    "window.list", "window.scale_factor", "window.inner_position", "window.outer_position", "window.inner_size",
    "window.outer_size", "window.is_fullscreen", "window.is_minimized", "window.is_maximized",
    "window.is_focused", "window.is_decorated", "window.is_resizable", "window.is_maximizable",
    "window.is_minimizable", "window.is_closable", "window.is_visible", "window.is_enabled", "window.title",
    "window.current_monitor", "window.primary_monitor", "window.monitor_from_point",
    "window.available_monitors", "window.cursor_position", "window.theme", "window.is_always_on_top",
    "window.activity_name", "window.scene_identifier", "window.internal_toggle_maximize",
    // window actions (7)
    "window.close", "window.destroy", "window.minimize", "window.toggle_maximize", "window.set_fullscreen",
    "window.start_dragging", "window.start_resize_dragging",
    // native dialogs (3)
    "dialog.message", "dialog.open", "dialog.save",
    // the desktop browser, for web addresses only (1)
    "opener.open_url",
    // key-value store (14)
    "store.load", "store.get_store", "store.set", "store.get", "store.has", "store.delete", "store.clear",
    "store.reset", "store.keys", "store.values", "store.entries", "store.length", "store.reload", "store.save",
    // window state (3)
    "window_state.filename", "window_state.restore", "window_state.save",
};

}  // namespace

// The span refers to static storage, so callers may keep it as long as they like.
std::span<const std::string_view> shell_capability() { return kOperations; }

// The label is compared first, so another window is refused whatever it asks for. Both comparisons
// are exact and case-sensitive: "window.close" from "main" is granted, while "Window.close" from
// "main" and "window.close" from "settings" are not.
bool is_shell_operation_granted(std::string_view operation, std::string_view window_label) {
  if (window_label != "main") return false;
  // A linear search, so the order of the table has no meaning and its groups may be rearranged
  // freely.
  return std::find(kOperations.begin(), kOperations.end(), operation) != kOperations.end();
}

}  // namespace vorin
