/*
 * Starts the GTK application, runs its main loop and ends or restarts the process. run_app fills
 * the single Shell object before the loop starts, since the activate and shutdown handlers ignore
 * their data pointer and read from shell(). The open project is closed either by the shutdown
 * handler or by restart_app, which replaces the process without returning to the loop.
 */
#include "shell/app_run.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <glib-unix.h>
#include <sodium.h>

#include "core/app/app_identity.hpp"
#include "core/app/profile.hpp"
#include "base/log_line.hpp"
#include "shell/ipc_bridge.hpp"
#include "shell/main_window.hpp"
#include "shell/window_state_service.hpp"

namespace vorin {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

struct ContextBuild {
  std::optional<AppContext> context;
};

// Exceptions end the process here, because one that left a thread's start function would call
// std::terminate.
void* build_context_thread(void* data) {
  auto* build = static_cast<ContextBuild*>(data);
  try {
    build->context = build_app_context();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the generated application context panicked during creation: %s\n", e.what());
    std::_Exit(101);
  } catch (...) {
    std::fputs("the generated application context panicked during creation\n", stderr);
    std::_Exit(101);
  }
  return nullptr;
}

// Hands the thread a pointer to a local, which holds because the join comes before the return. The
// optional is then known to be filled: a failed build exits the process instead of returning.
AppContext build_context_on_own_stack() {
  ContextBuild build;
  pthread_attr_t attr;
  pthread_t thread;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kContextStack) != 0 ||
      pthread_create(&thread, &attr, build_context_thread, &build) != 0) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::_Exit(101);
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  return std::move(*build.context);
}

std::string random_key() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // Two digits per byte and the closing NUL: 32 * 2 + 1 = 65.
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

void on_activate(GApplication*, gpointer) {
  Shell& s = shell();
  // A second launch hands over to this process; its arguments are ignored and the window
  // stays as it is.
  if (s.window != nullptr || s.state_saved) return;
  if (auto ready = setup_main_window(s); !ready) {
    std::fprintf(stderr, "error while building Vorin: %s\n", ready.error().c_str());
    std::exit(1);
  }
}

void on_shutdown(GApplication*, gpointer) {
  Shell& s = shell();
  close_project_on_exit(s.layer.close_counter, s.layer.close_open_project);
}

}  // namespace

Shell& shell() {
  static Shell instance;
  return instance;
}

int run_app(const CommandLayerFactory& make_command_layer) {
  // Has to come before random_key, which draws from libsodium.
  if (sodium_init() < 0) {
    std::fputs("the random source is not available\n", stderr);
    return 1;
  }
  Shell& s = shell();
  s.profile = profile_from_env();
  s.context = build_context_on_own_stack();
  s.bridge_key = random_key();
  s.layer = make_command_layer(make_event_sink());
  // Both closing paths pass the counter on, so a layer that brings none gets a fresh one.
  if (!s.layer.close_counter) s.layer.close_counter = std::make_shared<CloseCounter>();

  g_set_prgname("vorin");
  g_set_application_name(std::string(kProductName).c_str());
  // With a profile set, a launch runs as its own process instead of handing over to one already
  // running.
  const GApplicationFlags flags = s.profile ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS;
  s.app = gtk_application_new(std::string(kAppIdentifier).c_str(), flags);
  g_signal_connect(s.app, "activate", G_CALLBACK(on_activate), nullptr);
  g_signal_connect(s.app, "shutdown", G_CALLBACK(on_shutdown), nullptr);
  // A termination request ends the program through the exit step, like closing the window.
  for (const int sig : {SIGTERM, SIGINT, SIGHUP})
    g_unix_signal_add(sig, [](gpointer) -> gboolean {
      // GLib calls this from the main loop, not inside the signal handler itself, so GTK calls are
      // allowed.
      Shell& sh = shell();
      if (sh.window != nullptr) gtk_widget_destroy(GTK_WIDGET(sh.window));
      if (sh.app != nullptr) g_application_quit(G_APPLICATION(sh.app));
      return G_SOURCE_CONTINUE;
    }, nullptr);
  // The program has no command-line options: the arguments are not handed to the shell.
  const int status = g_application_run(G_APPLICATION(s.app), 0, nullptr);
  g_object_unref(s.app);
  s.app = nullptr;
  return status;
}

void restart_app() {
  Shell& s = shell();
  if (s.window != nullptr && !s.state_saved) {
    // Set before the save, so the attempt is made once even if it fails; on_activate also checks
    // it and opens no window afterwards.
    s.state_saved = true;
    if (auto saved = save_shell_window_state(s, kStateAll); !saved) log_line("window state not saved");
  }
  close_project_on_exit(s.layer.close_counter, s.layer.close_open_project);
  // Give up the single-instance name first, so that the new process can claim it.
  if (s.app != nullptr) {
    if (GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(s.app))) {
      // Waits at most 2000 ms; a failed call yields null and the restart goes on regardless.
      GVariant* released = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ReleaseName",
          g_variant_new("(s)", std::string(kAppIdentifier).c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
          nullptr);
      if (released) g_variant_unref(released);
    }
  }
  // execv returns only on failure, so the lines after it are the failure path; on success the
  // process image is replaced and no destructors run.
  char* argv[] = {const_cast<char*>("vorin"), nullptr};
  ::execv("/proc/self/exe", argv);
  log_line("restart failed");
  std::_Exit(1);
}

}  // namespace vorin
