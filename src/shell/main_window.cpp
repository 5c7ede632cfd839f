/*
 * Builds the main window around a single web view and handles its events until it is destroyed.
 * Setup runs in a fixed order: web context and schemes, then the view, then the window, and the
 * page is loaded last, when the handlers are connected. Navigation stays inside the app, and a
 * close request goes to the page first. The handlers share the Shell, whose window and view
 * pointers become null once the window is destroyed.
 */
#include "shell/main_window.hpp"

#include <cstdio>
#include <cstdlib>

#include "shell/logic/app_origins.hpp"
#include "shell/logic/crash_hook.hpp"
#include "core/app/data_folders.hpp"
#include "base/log_line.hpp"
#include "shell/test_automation.hpp"
#include "shell/ipc_bridge.hpp"
#include "shell/schemes.hpp"
#include "shell/window_background.hpp"
#include "shell/window_icon.hpp"
#include "shell/window_state_service.hpp"

namespace vorin {
namespace {

// The origin must match whole or be followed by a slash. A bare prefix test would also accept a
// longer host that merely begins with the same text.
bool is_app_uri(const char* uri) {
  if (uri == nullptr) return false;
  const std::string_view u(uri);
  return u == kAppOrigin || u.starts_with(std::string(kAppOrigin) + "/") || u == "about:blank";
}

// TRUE means the decision has been made here; FALSE leaves it to WebKit's default handling, which
// is how app pages and response decisions go through.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    if (!is_app_uri(webkit_uri_request_get_uri(request))) {
      log_line("navigation away from the app refused");
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

// Returning no view refuses the request for a new window.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Always returns TRUE, which stops GTK from destroying the window at once. The answer arrives in
// the callback: the window is destroyed unless the event was delivered and the page prevented it.
gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer data) {
  Shell& s = *static_cast<Shell*>(data);
  deliver_event(s, kCloseRequestedEvent, "null", [widget](bool delivered, bool prevented) {
    if (!delivered || !prevented) {
      Shell& sh = shell();
      // The answer may come after the window has gone. widget is only compared until it is known
      // to be the current window, since on_destroy clears that pointer.
      if (sh.window == GTK_WINDOW(widget)) gtk_widget_destroy(widget);
    }
  });
  return TRUE;
}

// The state_saved flag keeps the state from being saved a second time. Saving comes before the
// pointers are cleared, while the Shell still refers to the window.
void on_destroy(GtkWidget*, gpointer data) {
  Shell& s = *static_cast<Shell*>(data);
  if (!s.state_saved) {
    s.state_saved = true;
    if (auto saved = save_shell_window_state(s, kStateAll); !saved) log_line("window state not saved");
  }
  s.window = nullptr;
  s.view = nullptr;
}

// The view outlives its web process, so loading the start page again is enough to bring the page
// back in the same window.
gboolean on_web_process_gone(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  log_line(reason == WEBKIT_WEB_PROCESS_CRASHED ? "the page crashed; reloading" : "the page ended; reloading");
  webkit_web_view_load_uri(view, std::string(kAppPageUrl).c_str());
  return TRUE;
}

#ifdef VORIN_AUTOMATION
// Hands the automation session the existing view instead of creating another. WebKit accepts only
// a view built with is-controlled-by-automation set, which setup does when s.automation is true.
WebKitWebView* on_automation_view(WebKitAutomationSession*, gpointer) { return shell().view; }

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Vorin");
  webkit_application_info_set_version(info, 0, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_view), nullptr);
}
#endif

}  // namespace

Result<void, std::string> setup_main_window(Shell& s) {
  // Comes first so that the rest of the setup already runs with crash reporting in place.
  install_crash_reporting(process_env());

  const WindowConfig* config = find_window_config(s.context, "main");
  if (config == nullptr) {
    std::fputs("the window \"main\" is missing from the configuration\n", stderr);
    std::abort();
  }

  // Stays null without a profile, and the context is then created with WebKit's default data
  // manager.
  WebKitWebsiteDataManager* data_manager = nullptr;
  if (s.profile) {
    auto folder = webview_data_dir(process_env());
    if (!folder) return folder.error();
    const std::string base = (**folder).string();
    const std::string cache = (**folder / "cache").string();
    data_manager = webkit_website_data_manager_new("base-data-directory", base.c_str(), "base-cache-directory",
                                                   cache.c_str(), nullptr);
  }
  s.web_context = data_manager ? WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                                                 data_manager, nullptr))
                               : webkit_web_context_new();
  // The context holds its own reference, so the one from creation is dropped here; the content
  // manager is treated the same way once the view has it.
  if (data_manager) g_object_unref(data_manager);
  register_schemes(s, s.web_context);

  s.automation = test_automation_on();
#ifdef VORIN_AUTOMATION
  if (s.automation) {
    webkit_web_context_set_automation_allowed(s.web_context, TRUE);
    g_signal_connect(s.web_context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  }
#endif

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  install_ipc_bridge(s, content);
  // These properties can be set only at construction, so the context, the content manager and the
  // automation flag must be ready by now.
  s.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", s.web_context, "user-content-manager",
                                        content, "is-controlled-by-automation", s.automation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(s.view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, s.automation);
  g_signal_connect(s.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(s.view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(s.view, "web-process-terminated", G_CALLBACK(on_web_process_gone), nullptr);

  GtkWidget* window = gtk_application_window_new(s.app);
  if (window == nullptr) return std::string("the window could not be created");
  s.window = GTK_WINDOW(window);
  const std::string title(config->title);
  gtk_window_set_title(s.window, title.c_str());
  gtk_window_set_decorated(s.window, config->decorations);
  gtk_window_set_resizable(s.window, config->resizable);
  gtk_window_set_default_size(s.window, config->width, config->height);
  // Only the minimum size is filled in; GDK_HINT_MIN_SIZE tells GTK to ignore the zeroed fields.
  GdkGeometry hints{};
  hints.min_width = config->min_width;
  hints.min_height = config->min_height;
  gtk_window_set_geometry_hints(s.window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  set_window_icon(s.window);
  apply_window_background(s);
  // The window takes over the new view's floating reference, so destroying the window releases the
  // view as well.
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(s.view));
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), &s);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), &s);
  track_window_state(s);
  // Restoring follows the configured defaults and precedes showing the window.
  restore_shell_window_state(s, kStateAll);
  webkit_web_view_load_uri(s.view, std::string(kAppPageUrl).c_str());
  gtk_widget_show_all(window);
  gtk_window_present(s.window);
  apply_window_background(s);
  return {};
}

}  // namespace vorin
