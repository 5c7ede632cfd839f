#include "shell/window_state_service.hpp"

#include "core/app/data_folders.hpp"
#include "base/log_line.hpp"

namespace vorin {
namespace {

Result<std::filesystem::path, std::string> state_file(const Shell& shell) {
  auto dir = app_config_dir(process_env());
  if (!dir) return dir.error();
  return *dir / window_state_file_name(shell.profile);
}

gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer data) {
  Shell& s = *static_cast<Shell*>(data);
  GtkWindow* w = GTK_WINDOW(widget);
  GdkWindow* gdk = gtk_widget_get_window(widget);
  const GdkWindowState state = gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
  s.state.maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  s.state.fullscreen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  if (!s.state.maximized && !s.state.fullscreen) {
    gtk_window_get_size(w, &s.state.width, &s.state.height);
    gtk_window_get_position(w, &s.state.x, &s.state.y);
  }
  s.state.visible = gtk_widget_get_visible(widget);
  s.state.decorated = gtk_window_get_decorated(w);
  return FALSE;
}

}  // namespace

void track_window_state(Shell& shell) {
  g_signal_connect(shell.window, "configure-event", G_CALLBACK(on_configure), &shell);
  g_signal_connect(shell.window, "window-state-event", G_CALLBACK(on_configure), &shell);
}

Status save_shell_window_state(Shell& shell, std::uint32_t flags) {
  auto file = state_file(shell);
  if (!file) return AppError::io("window state", OsError::custom(file.error()));
  if (shell.window != nullptr) on_configure(GTK_WIDGET(shell.window), nullptr, &shell);
  return write_window_state(*file, "main", shell.state, flags);
}

void restore_shell_window_state(Shell& shell, std::uint32_t flags) {
  if (shell.window == nullptr) return;
  auto file = state_file(shell);
  if (!file) return;
  const auto states = read_window_states(*file);
  const auto it = states.find("main");
  if (it == states.end()) return;
  const WindowState& st = it->second;
  if ((flags & kStateSize) && st.width > 0 && st.height > 0) gtk_window_resize(shell.window, st.width, st.height);
  if (flags & kStatePosition) gtk_window_move(shell.window, st.x, st.y);
  if ((flags & kStateMaximized) && st.maximized) gtk_window_maximize(shell.window);
  if ((flags & kStateFullscreen) && st.fullscreen) gtk_window_fullscreen(shell.window);
  shell.state = st;
}

void save_window_state_quietly(Shell& shell) {
  if (!save_shell_window_state(shell, kStateAll)) log_line("update: window state not saved");
}

}  // namespace vorin
