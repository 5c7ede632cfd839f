// The shell operations the page calls as "shell:<area>.<operation>": window actions and
// queries, native dialogs, the key-value store, the window state and web addresses opened
// in the desktop browser. Operations of the
// capability that are not built answer not_implemented.

#include <map>

#include <nlohmann/json.hpp>

#include "base/log_line.hpp"
#include "core/app/app_identity.hpp"
#include "core/app/browser_url.hpp"
#include "core/app/data_folders.hpp"
#include "core/app/open_in_browser.hpp"
#include "shell/logic/chooser_folder.hpp"
#include "shell/shell_dispatch.hpp"
#include "shell/window_state_service.hpp"

namespace vorin {
namespace {

using Json = nlohmann::ordered_json;

// Sends a success. Text that is not valid UTF-8, such as an odd file name, has its bad bytes
// replaced, because a strict dump would throw instead of answering.
void answer(const ReplyFn& reply, const Json& value) {
  reply(true, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Success is sent as null; a failure is turned into the same kind and message object as the other
// rejections.
void answer_status(const ReplyFn& reply, const Status& status) {
  if (status) return answer(reply, nullptr);
  const IpcError e = to_ipc_error(status.error());
  reject_with_error(reply, error_kind_text(e.kind), e.message);
}

// Puts back the prefix the dispatcher cut off, so that a rejection names the command as the page
// sent it.
std::string op_name(const std::string& op) { return "shell:" + op; }

// Reads an argument: nothing when absent or null; the rejection when of the wrong type.
template <class T>
bool read_arg(const Json& args, const char* key, std::optional<T>& out, const std::string& op, const ReplyFn& reply) {
  auto it = args.find(key);
  // True means the caller may go on, not that a value was found. The output stays as it was, so
  // callers choose their default with value_or or test for a missing field.
  if (it == args.end() || it->is_null()) return true;
  try {
    out = it->get<T>();
    return true;
  } catch (const nlohmann::json::exception& e) {
    // The reply is used up here. A caller that gets false must return without answering again.
    reject_invalid_args(reply, key, op_name(op), e.what());
    return false;
  }
}

// ----- window -----

void window_action(Shell& s, const std::string& op, const Json& args, const ReplyFn& reply) {
  GtkWindow* w = s.window;
  // Every action needs the window, so a missing one is rejected before the name is looked at.
  if (w == nullptr) return reject_with_error(reply, "not_found", "the window is gone");
  if (op == "window.minimize") {
    gtk_window_iconify(w);
  } else if (op == "window.toggle_maximize" || op == "window.internal_toggle_maximize") {
    if (gtk_window_is_maximized(w))
      gtk_window_unmaximize(w);
    else
      gtk_window_maximize(w);
  } else if (op == "window.close") {
    gtk_window_close(w);
  } else if (op == "window.destroy") {
    gtk_widget_destroy(GTK_WIDGET(w));
  } else if (op == "window.set_fullscreen") {
    std::optional<bool> on;
    if (!read_arg(args, "fullscreen", on, op, reply)) return;
    // Leaving the flag out means the same as false and takes the window out of fullscreen.
    if (on.value_or(false))
      gtk_window_fullscreen(w);
    else
      gtk_window_unfullscreen(w);
  } else if (op == "window.start_dragging" || op == "window.start_resize_dragging") {
    // GTK wants the pointer's position in root window coordinates to begin a drag. It is read from
    // the device here, since a page call carries no GDK button event to take it from.
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    gint x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    if (op == "window.start_dragging") {
      // The 1 is the primary mouse button, the one taken to be held down during the drag.
      gtk_window_begin_move_drag(w, 1, x, y, gtk_get_current_event_time());
    } else {
      // Built once, on the first resize. The names are matched exactly, so "southeast" is not
      // found.
      static const std::map<std::string, GdkWindowEdge> kEdges = {
          {"North", GDK_WINDOW_EDGE_NORTH},         {"South", GDK_WINDOW_EDGE_SOUTH},
          {"East", GDK_WINDOW_EDGE_EAST},           {"West", GDK_WINDOW_EDGE_WEST},
          {"NorthEast", GDK_WINDOW_EDGE_NORTH_EAST}, {"NorthWest", GDK_WINDOW_EDGE_NORTH_WEST},
          {"SouthEast", GDK_WINDOW_EDGE_SOUTH_EAST}, {"SouthWest", GDK_WINDOW_EDGE_SOUTH_WEST}};
      std::optional<std::string> direction;
      if (!read_arg(args, "direction", direction, op, reply)) return;
      // A missing direction is looked up as an empty name, which is not in the table, so it gets
      // the same rejection as an unknown one.
      auto edge = kEdges.find(direction.value_or(""));
      if (edge == kEdges.end())
        return reject_invalid_args(reply, "direction", op_name(op), "expected a direction such as SouthEast");
      gtk_window_begin_resize_drag(w, edge->second, 1, x, y, gtk_get_current_event_time());
    }
  }
  // The begin-drag calls return at once, so the page gets this answer while the drag may still be
  // going on. The branches that reject have returned before this point.
  answer(reply, nullptr);
}

// Answers the questions about the window. True means a reply has been sent, also when that reply
// is a rejection; false means the name is unknown here and the caller must still answer.
bool window_query(Shell& s, const std::string& op, const ReplyFn& reply) {
  GtkWindow* w = s.window;
  if (w == nullptr) {
    reject_with_error(reply, "not_found", "the window is gone");
    return true;
  }
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
  // The widget has no GDK window before it is realized. The state is then empty, and the
  // fullscreen and minimized questions answer false.
  const GdkWindowState state = gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
  // The comma sends the answer first and then gives true as the result; the lines below do the
  // same.
  if (op == "window.is_maximized") return answer(reply, bool(gtk_window_is_maximized(w))), true;
  if (op == "window.is_fullscreen") return answer(reply, (state & GDK_WINDOW_STATE_FULLSCREEN) != 0), true;
  if (op == "window.is_minimized") return answer(reply, (state & GDK_WINDOW_STATE_ICONIFIED) != 0), true;
  if (op == "window.is_focused") return answer(reply, bool(gtk_window_is_active(w))), true;
  if (op == "window.is_visible") return answer(reply, bool(gtk_widget_get_visible(GTK_WIDGET(w)))), true;
  if (op == "window.is_decorated") return answer(reply, bool(gtk_window_get_decorated(w))), true;
  if (op == "window.is_resizable") return answer(reply, bool(gtk_window_get_resizable(w))), true;
  // GTK gives null for a window without a title; the page gets an empty string instead.
  if (op == "window.title") return answer(reply, gtk_window_get_title(w) ? gtk_window_get_title(w) : ""), true;
  if (op == "window.scale_factor") return answer(reply, scale), true;
  if (op == "window.inner_size" || op == "window.outer_size") {
    int width = 0, height = 0;
    gtk_window_get_size(w, &width, &height);
    // GTK counts in logical pixels and the page is given device pixels. A window of 800 by 600 at
    // scale 2 is reported as 1600 by 1200.
    return answer(reply, Json{{"width", width * scale}, {"height", height * scale}}), true;
  }
  if (op == "window.inner_position" || op == "window.outer_position") {
    int x = 0, y = 0;
    gtk_window_get_position(w, &x, &y);
    // Positions are scaled in the same way, so x 100 at scale 2 is reported as 200.
    return answer(reply, Json{{"x", x * scale}, {"y", y * scale}}), true;
  }
  return false;
}

// ----- dialogs -----

struct DialogCall {
  // A copy of the page's reply, kept until the user responds, long after the call that opened the
  // dialog has returned.
  ReplyFn reply;
  // Decides the shape of an accepted answer: an array of paths when true, one path when false.
  bool multiple = false;
  std::optional<std::filesystem::path> remember_in;  // the file keeping the last folder used
};

// The file keeping the folder of the last pick, in the app config folder.
std::optional<std::filesystem::path> chooser_folder_file(const Shell& s) {
  // Without a config folder there is no file, and the dialog works without remembering anything.
  auto dir = app_config_dir(process_env());
  if (!dir) return std::nullopt;
  // The profile goes into the name, so the remembered folder is looked up per profile.
  return *dir / profiled_store_file_name("chooser-folder", s.profile);
}

// GLib returns null when a folder is not known, and a path must not be built from null. The text
// belongs to GLib and is copied, not freed.
std::optional<std::filesystem::path> user_dir(const gchar* dir) {
  if (dir == nullptr) return std::nullopt;
  return std::filesystem::path(dir);
}

// The last folder used, else the documents folder, else home.
std::optional<std::filesystem::path> start_folder(const std::optional<std::filesystem::path>& remembered_in) {
  // The error code overload keeps an unreadable or vanished folder from throwing; it simply counts
  // as no folder.
  const auto is_folder = [](const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
  };
  return chooser_start_folder(remembered_in ? read_chooser_folder(*remembered_in) : std::nullopt,
                              user_dir(g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)),
                              user_dir(g_get_home_dir()), is_folder);
}

// Keeps the folder of an accepted pick for the next dialog. It does nothing without a file to
// write to, and a failed write is only logged, so the page still gets its pick.
void remember_pick(const DialogCall& call, const gchar* picked) {
  if (!call.remember_in || picked == nullptr) return;
  const auto folder = folder_of_pick(picked);
  if (!folder) return;
  if (auto written = write_chooser_folder(*call.remember_in, *folder); !written)
    log_line("the chooser's last folder was not kept: " + written.error().display());
}

void add_filters(GtkFileChooser* chooser, const Json& filters) {
  if (!filters.is_array()) return;
  for (const auto& f : filters) {
    // An entry without a list of extensions is skipped and the rest still count.
    if (!f.is_object() || !f.contains("extensions") || !f["extensions"].is_array()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.value("name", std::string("Files")).c_str());
    // Extensions come without the dot: "pdf" becomes the pattern "*.pdf". Items that are not
    // strings are left out.
    for (const auto& ext : f["extensions"])
      if (ext.is_string()) gtk_file_filter_add_pattern(filter, ("*." + ext.get<std::string>()).c_str());
    // The chooser takes over the new filter's floating reference, so nothing is released here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// Runs when the user closes the file dialog and sends the one answer the page waits for. Any
// response but accept gives null; an accepted one gives a path, or an array of paths when several
// were allowed.
void on_file_dialog_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes ownership of the call that file_dialog allocated, so it is freed on return. The handler
  // must therefore run only once per dialog.
  std::unique_ptr<DialogCall> call(static_cast<DialogCall*>(data));
  Json result = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (call->multiple) {
      result = Json::array();
      GSList* names = gtk_file_chooser_get_filenames(chooser);
      // The first name stands for the whole pick. It has to be read before the loop below, which
      // frees the names one by one.
      if (names != nullptr) remember_pick(*call, static_cast<const gchar*>(names->data));
      for (GSList* n = names; n != nullptr; n = n->next) {
        // The JSON value holds its own copy, so GLib's string can be freed right after.
        result.push_back(static_cast<char*>(n->data));
        g_free(n->data);
      }
      g_slist_free(names);
    } else if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
      remember_pick(*call, name);
      result = name;
      g_free(name);
    }
  }
  // Drops the reference that came with creating the dialog. The chooser is part of the same
  // object, so the names must have been read by now.
  g_object_unref(dialog);
  answer(call->reply, result);
}

// Builds and shows the native chooser for opening or saving, then returns without a reply;
// on_file_dialog_response answers later. Only an argument of the wrong type is answered here,
// before a dialog exists.
void file_dialog(Shell& s, const std::string& op, const Json& args, const ReplyFn& reply) {
  std::optional<bool> directory, multiple;
  std::optional<std::string> title, default_path;
  if (!read_arg(args, "directory", directory, op, reply) || !read_arg(args, "multiple", multiple, op, reply) ||
      !read_arg(args, "title", title, op, reply) || !read_arg(args, "defaultPath", default_path, op, reply))
    return;
  const bool save = op == "dialog.save";
  // Saving wins over `directory`, which counts only when opening.
  const GtkFileChooserAction action = save                        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : directory.value_or(false) ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                  : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title ? title->c_str() : nullptr, s.window, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (!save) gtk_file_chooser_set_select_multiple(chooser, multiple.value_or(false));
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (auto f = args.find("filters"); f != args.end()) add_filters(chooser, *f);
  const std::optional<std::filesystem::path> remember_in = chooser_folder_file(s);
  // A chooser the page places in no folder of its own starts where the writer last was.
  const bool placed = default_path && g_path_is_absolute(default_path->c_str());
  if (!placed) {
    if (auto folder = start_folder(remember_in)) gtk_file_chooser_set_current_folder(chooser, folder->c_str());
  }
  if (default_path && !default_path->empty()) {
    // A path that is an existing folder is only opened, also when saving, and no file name is
    // filled in.
    if (g_file_test(default_path->c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, default_path->c_str());
    } else if (save) {
      gchar* folder = g_path_get_dirname(default_path->c_str());
      gchar* base = g_path_get_basename(default_path->c_str());
      // Saving to "/home/u/notes.md" opens "/home/u" and fills in "notes.md". For the bare
      // "notes.md" the dirname is ".", which is not used, so the start folder chosen above stays.
      if (g_path_is_absolute(default_path->c_str())) gtk_file_chooser_set_current_folder(chooser, folder);
      // The name is set apart from the folder because the file to be saved need not exist yet.
      gtk_file_chooser_set_current_name(chooser, base);
      g_free(folder);
      g_free(base);
    } else {
      gtk_file_chooser_set_filename(chooser, default_path->c_str());
    }
  }
  // `multiple` is dropped for saving, in step with the chooser's own setting above, so a save
  // answers with one path. The handler takes ownership of this object.
  auto* call = new DialogCall{reply, !save && multiple.value_or(false), remember_in};
  g_signal_connect(dialog, "response", G_CALLBACK(on_file_dialog_response), call);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// Answers true only for OK or Yes. Cancel, No and closing the dialog without a button all give
// false.
void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<DialogCall> call(static_cast<DialogCall*>(data));
  // The dialog can go first, since the reply lives in the call object and not in the widget.
  gtk_widget_destroy(GTK_WIDGET(dialog));
  answer(call->reply, response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES);
}

// Shows a modal message and returns at once; on_message_response sends the answer. Only `message`
// is required, the other arguments have defaults.
void message_dialog(Shell& s, const std::string& op, const Json& args, const ReplyFn& reply) {
  std::optional<std::string> message, title, kind, buttons, ok_label, cancel_label;
  if (!read_arg(args, "message", message, op, reply) || !read_arg(args, "title", title, op, reply) ||
      !read_arg(args, "kind", kind, op, reply) || !read_arg(args, "buttons", buttons, op, reply) ||
      !read_arg(args, "okLabel", ok_label, op, reply) || !read_arg(args, "cancelLabel", cancel_label, op, reply))
    return;
  if (!message) return reject_invalid_args(reply, "message", op_name(op), "missing field `message`");
  const std::string k = kind.value_or("info");
  // A kind other than "warning" or "error" is shown as information.
  const GtkMessageType type = k == "warning" ? GTK_MESSAGE_WARNING : k == "error" ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO;
  const std::string b = buttons.value_or("ok");
  // The text goes in through "%s", so a percent sign in it is printed and not read as a format.
  // GTK adds no buttons of its own, which leaves their labels to the page.
  GtkWidget* dialog = gtk_message_dialog_new(s.window, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                                             GTK_BUTTONS_NONE, "%s", message->c_str());
  if (title) gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
  if (b == "ok_cancel") {
    gtk_dialog_add_button(GTK_DIALOG(dialog), cancel_label.value_or("Cancel").c_str(), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), ok_label.value_or("OK").c_str(), GTK_RESPONSE_OK);
  } else if (b == "yes_no") {
    gtk_dialog_add_button(GTK_DIALOG(dialog), cancel_label.value_or("No").c_str(), GTK_RESPONSE_NO);
    gtk_dialog_add_button(GTK_DIALOG(dialog), ok_label.value_or("Yes").c_str(), GTK_RESPONSE_YES);
  } else {
    // An unknown `buttons` value ends here too, with a single OK button.
    gtk_dialog_add_button(GTK_DIALOG(dialog), ok_label.value_or("OK").c_str(), GTK_RESPONSE_OK);
  }
  auto* call = new DialogCall{reply, false, std::nullopt};
  g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), call);
  gtk_widget_show_all(dialog);
}

// ----- key-value store -----

// A store is named by a plain file name inside the app data folder.
Result<std::filesystem::path, std::string> store_file(const std::string& name) {
  // Refuses an empty name, a leading dot (so also ".."), both kinds of slash and a zero byte,
  // which would cut the path short in system calls. "settings.json" passes and lands directly in
  // the data folder.
  if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
    return std::string("a store is a plain file name inside the app data folder");
  auto dir = app_data_dir(process_env());
  if (!dir) return "the app data folder is unknown: " + dir.error();
  return *dir / name;
}

// Runs one operation on a store the page names in `path`. The name is checked on every call, then
// looked up among the open stores; apart from load and get_store, an operation needs a store that
// is already loaded.
void store_operation(Shell& s, const std::string& op, const Json& args, const ReplyFn& reply) {
  std::optional<std::string> path;
  if (!read_arg(args, "path", path, op, reply)) return;
  if (!path) return reject_invalid_args(reply, "path", op_name(op), "missing field `path`");
  auto file = store_file(*path);
  if (!file) return reject_invalid_args(reply, "path", op_name(op), file.error());
  auto it = s.stores.find(*path);
  if (op == "store.load") {
    // Loading a store that is already open changes nothing and answers with its name; its
    // `autoSave` is then not even read.
    if (it == s.stores.end()) {
      std::optional<bool> auto_save;
      if (!read_arg(args, "autoSave", auto_save, op, reply)) return;
      auto opened = KvStore::open(*file, auto_save.value_or(true));
      // A store that fails to open is not put in the map, so a later load tries again.
      if (!opened) return answer_status(reply, opened.error());
      s.stores.emplace(*path, std::move(*opened));
    }
    return answer(reply, *path);
  }
  // Asks whether a store is loaded, so it must come before the rejection below: a store that is
  // not loaded answers null here.
  if (op == "store.get_store") return answer(reply, it == s.stores.end() ? Json(nullptr) : Json(*path));
  if (it == s.stores.end()) return reject_with_error(reply, "not_found", "not found: store " + *path + " is not loaded");
  KvStore& store = it->second;
  std::optional<std::string> key;
  // The key is checked once for the four operations that need it, which is why they can
  // dereference it below.
  if (op == "store.set" || op == "store.get" || op == "store.has" || op == "store.delete") {
    if (!read_arg(args, "key", key, op, reply)) return;
    if (!key) return reject_invalid_args(reply, "key", op_name(op), "missing field `key`");
  }
  // A missing value is stored as null. The contains test has to come first, because indexing a
  // constant JSON object with an absent key is undefined.
  if (op == "store.set") return answer_status(reply, store.set(*key, args.contains("value") ? args["value"] : Json()));
  if (op == "store.get") {
    auto value = store.get(*key);
    // `exists` tells a stored null from a missing key, as `value` is null in both cases.
    return answer(reply, Json{{"exists", value.has_value()}, {"value", value ? *value : Json()}});
  }
  if (op == "store.has") return answer(reply, store.has(*key));
  if (op == "store.delete") {
    auto removed = store.remove(*key);
    if (!removed) return answer_status(reply, removed.error());
    return answer(reply, *removed);
  }
  if (op == "store.clear") return answer_status(reply, store.clear());
  if (op == "store.reset") return answer_status(reply, store.reset());
  if (op == "store.reload") return answer_status(reply, store.reload());
  if (op == "store.save") return answer_status(reply, store.save());
  if (op == "store.keys") return answer(reply, store.keys());
  if (op == "store.values") return answer(reply, store.values());
  if (op == "store.length") return answer(reply, store.length());
  if (op == "store.entries") {
    Json out = Json::array();
    // Each entry becomes a two-item array, so a store with a = 1 and b = 2 answers
    // [["a",1],["b",2]].
    for (auto& [k, v] : store.entries()) out.push_back(Json::array({k, v}));
    return answer(reply, out);
  }
}

void window_state_operation(Shell& s, const std::string& op, const Json& args, const ReplyFn& reply) {
  // Needs only the profile, so it is answered before `flags` is read and a bad `flags` does not
  // matter to it.
  if (op == "window_state.filename") return answer(reply, window_state_file_name(s.profile));
  std::optional<std::uint32_t> flags;
  if (!read_arg(args, "flags", flags, op, reply)) return;
  // Without `flags` the whole state is meant, for saving as for restoring.
  if (op == "window_state.save") return answer_status(reply, save_shell_window_state(s, flags.value_or(kStateAll)));
  restore_shell_window_state(s, flags.value_or(kStateAll));
  answer(reply, nullptr);
}

// A web address from a card or a note, in the desktop browser; anything else is refused.
void open_url(const Json& args, const ReplyFn& reply) {
  const auto it = args.find("url");
  // A missing address, one that is not a string and one that browser_url turns down all end as no
  // address and share one rejection.
  const auto url = it != args.end() && it->is_string() ? browser_url(it->get<std::string>()) : std::nullopt;
  if (!url) return reject_with_error(reply, "invalid", "invalid request: only http and https addresses open");
  if (auto opened = open_in_browser(*url); !opened) return reject_with_error(reply, "io", opened.error());
  answer(reply, nullptr);
}

}  // namespace

// Entry point for operations the dispatcher has let through, with the "shell:" prefix already
// removed. It tries exact names first and then whole areas, and a name nobody takes is answered
// with not_implemented.
void run_shell_operation(Shell& s, const std::string& op, const std::string& args_json, const ReplyFn& reply) {
  Json args;
  try {
    args = Json::parse(args_json);
  } catch (const nlohmann::json::exception&) {
    // Unreadable arguments count as none, so an operation without required fields still runs and
    // the others report the field they miss.
    args = Json::object();
  }
  // The helpers look fields up by key, so a JSON null, list or number is replaced by an empty
  // object too.
  if (!args.is_object()) args = Json::object();
  // The part before the first dot: "store.get" gives "store". It is compared as a whole, so
  // "window_state.save" does not count as "window".
  const auto area = op.substr(0, op.find('.'));
  if (op == "app.name") return answer(reply, kProductName);
  if (op == "app.version") return answer(reply, kAppVersion);
  if (op == "app.identifier") return answer(reply, kAppIdentifier);
  if (op == "app.shell_version")
    return answer(reply, std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) +
                             "." + std::to_string(webkit_get_micro_version()));
  if (op == "app.supports_multiple_windows") return answer(reply, false);
  // The actions are listed by name ahead of window_query, which does not know them and would let
  // them fall through to not_implemented.
  if (op == "window.minimize" || op == "window.toggle_maximize" || op == "window.internal_toggle_maximize" ||
      op == "window.close" || op == "window.destroy" || op == "window.set_fullscreen" ||
      op == "window.start_dragging" || op == "window.start_resize_dragging")
    return window_action(s, op, args, reply);
  // When the query does not know the name, control goes on to the rejection at the end.
  if (area == "window" && window_query(s, op, reply)) return;
  if (op == "dialog.open" || op == "dialog.save") return file_dialog(s, op, args, reply);
  if (op == "dialog.message") return message_dialog(s, op, args, reply);
  if (op == "opener.open_url") return open_url(args, reply);
  if (area == "store") return store_operation(s, op, args, reply);
  if (area == "window_state") return window_state_operation(s, op, args, reply);
  reject_with_error(reply, "not_implemented", "not implemented yet: shell:" + op);
}

}  // namespace vorin
