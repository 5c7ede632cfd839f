/*
 * Carries calls from the page to the command layer and events back to the page. A call arrives in
 * on_message, is checked for the launch key and the page's origin, and goes to dispatch_page_call
 * with a ReplyFn; the answer is moved to the main thread before it is turned into a script value.
 * Events take the same hop through make_event_sink and then run a script in the page. Objects
 * handed through GLib's void pointers are heap-allocated and taken back by a unique_ptr in the
 * callback.
 */
#include "shell/ipc_bridge.hpp"

#include <atomic>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/logic/app_origins.hpp"
#include "base/log_line.hpp"
#include "shell/shell_dispatch.hpp"

namespace vorin {

// resources/shell/bridge.js, compiled in by cmake/ShellResources.cmake.
extern const std::string_view kBridgeScriptTemplate;

namespace {

constexpr const char* kHandlerName = "vorin";
// Where the bridge script takes the launch's key (the build checks it stands there once).
constexpr std::string_view kBridgeKeyPlaceholder = "__VORIN_BRIDGE_KEY__";

// `json` is spliced in as it stands, so `ok` true with 42 gives {"ok":true,"value":42}. Text that
// does not parse leaves an exception in the context, which is cleared before the fixed error
// envelope is built.
void return_json(WebKitScriptMessageReply* reply, JSCContext* js, bool ok, const std::string& json) {
  std::string envelope = std::string("{\"ok\":") + (ok ? "true" : "false") + ",\"value\":" + json + "}";
  JSCValue* value = jsc_value_new_from_json(js, envelope.c_str());
  if (value == nullptr || jsc_context_get_exception(js) != nullptr) {
    jsc_context_clear_exception(js);
    if (value) g_object_unref(value);
    log_line("ipc: a command answered text that is not JSON");
    value = jsc_value_new_from_json(
        js, "{\"ok\":false,\"value\":{\"kind\":\"internal\",\"message\":\"the answer is not JSON\"}}");
  }
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

// One pending reply: answered at most once, on the main thread. When the command layer drops
// it unanswered, the page gets an internal error instead of waiting forever.
struct PendingReply {
  WebKitScriptMessageReply* reply = nullptr;
  JSCContext* js = nullptr;
  std::atomic<bool> answered{false};

  // The last owner may let go on another thread, so the release is sent to the main one. The
  // members are copied into Release because this object can be gone by the time a queued callback
  // runs.
  ~PendingReply() {
    struct Release {
      WebKitScriptMessageReply* reply;
      JSCContext* js;
      bool unanswered;
    };
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          std::unique_ptr<Release> r(static_cast<Release*>(data));
          if (r->unanswered)
            return_json(r->reply, r->js, false, R"({"kind":"internal","message":"the command didn't answer"})");
          webkit_script_message_reply_unref(r->reply);
          g_object_unref(r->js);
          return G_SOURCE_REMOVE;
        },
        new Release{reply, js, !answered.load()});
  }
};

void answer_on_main(const std::shared_ptr<PendingReply>& pending, bool ok, const std::string& json) {
  return_json(pending->reply, pending->js, ok, json);
}

// Holds a share of the pending reply, so the WebKit objects can't be released before the answer
// has been sent.
struct ReplyCall {
  std::shared_ptr<PendingReply> pending;
  bool ok;
  std::string json;
};

ReplyFn make_reply(std::shared_ptr<PendingReply> pending) {
  return [pending](bool ok, std::string json) {
    // The exchange lets just the first caller through, even when two threads answer at once; later
    // answers are dropped.
    if (pending->answered.exchange(true)) return;
    auto* call = new ReplyCall{pending, ok, std::move(json)};
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          std::unique_ptr<ReplyCall> c(static_cast<ReplyCall*>(data));
          answer_on_main(c->pending, c->ok, c->json);
          return G_SOURCE_REMOVE;
        },
        call);
  };
}

std::string string_property(JSCValue* object, const char* name) {
  JSCValue* v = jsc_value_object_get_property(object, name);
  std::string out;
  if (v && jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    out = s;
    g_free(s);
  }
  if (v) g_object_unref(v);
  return out;
}

bool from_app_origin(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return false;
  const std::string_view u(uri);
  return u.starts_with(std::string(kAppOrigin) + "/") || u == kAppOrigin;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  Shell& s = shell();
  auto pending = std::make_shared<PendingReply>();
  // Both references outlive this handler, since the answer may come later; PendingReply's release
  // step drops them.
  pending->reply = webkit_script_message_reply_ref(reply);
  pending->js = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  ReplyFn answer = make_reply(pending);
  const auto refuse = [&](const char* text) {
    answer(false, nlohmann::json{{"kind", "invalid"}, {"message", text}}.dump());
  };
  if (!jsc_value_is_object(message)) {
    refuse("the call is not an object");
    return TRUE;
  }
  // A missing or non-string key reads as empty and can't equal the 64-digit key set at start-up.
  if (string_property(message, "key") != s.bridge_key || !from_app_origin(s.view)) {
    log_line("ipc: a call from outside the app's page was refused");
    refuse("calls are accepted from the app's own page only");
    return TRUE;
  }
  std::string cmd = string_property(message, "cmd");
  std::string args = string_property(message, "args");
  if (args.empty()) args = "{}";
  dispatch_page_call(s, std::move(cmd), std::move(args), std::move(answer));
  return TRUE;
}

struct EventCall {
  std::string name;
  std::string payload;
};

}  // namespace

std::string bridge_user_script(std::string_view key) {
  // The key as a JSON string: quoted and escaped, whatever its bytes.
  const std::string key_json =
      nlohmann::json(std::string(key)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string script(kBridgeScriptTemplate);
  const std::size_t at = script.find(kBridgeKeyPlaceholder);
  if (at == std::string::npos) {
    log_line("ipc: the bridge script has no place for the key");
    return script;
  }
  return script.replace(at, kBridgeKeyPlaceholder.size(), key_json);
}

void install_ipc_bridge(Shell& s, WebKitUserContentManager* manager) {
  const std::string source = bridge_user_script(s.bridge_key);
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  // Connected before the handler is registered, so no message can arrive without a receiver.
  g_signal_connect(manager, (std::string("script-message-with-reply-received::") + kHandlerName).c_str(),
                   G_CALLBACK(on_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName, nullptr);
}

// `payload_json` goes into the script as it stands and must already be valid JSON, while `name` is
// quoted here. `done` may be empty; without a view it is called at once with false for both
// values, otherwise after the script finishes.
void deliver_event(Shell& s, const std::string& name, const std::string& payload_json,
                   std::function<void(bool delivered, bool prevented)> done) {
  if (s.view == nullptr) {
    if (done) done(false, false);
    return;
  }
  const std::string script = "window.__VORIN_DELIVER__(" + nlohmann::json(name).dump() + ", " + payload_json + ")";
  // Moved to the heap because the evaluation finishes after this function has returned.
  auto* callback = new std::function<void(bool, bool)>(std::move(done));
  webkit_web_view_evaluate_javascript(
      s.view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* object, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(bool, bool)>> cb(static_cast<std::function<void(bool, bool)>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
        // A script error gives a null value and counts as not delivered; only a boolean true
        // counts as prevented.
        bool delivered = value != nullptr;
        bool prevented = value != nullptr && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
        if (error) g_error_free(error);
        if (value) g_object_unref(value);
        if (*cb) (*cb)(delivered, prevented);
      },
      callback);
}

EventSink make_event_sink() {
  return [](std::string name, std::string payload) {
    auto* call = new EventCall{std::move(name), std::move(payload)};
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          std::unique_ptr<EventCall> c(static_cast<EventCall*>(data));
          // Copied because the EventCall is freed when this callback returns, which can be before
          // the script's result comes in.
          const std::string name = c->name;
          deliver_event(shell(), c->name, c->payload, [name](bool delivered, bool) {
            if (!delivered) log_line("event not delivered: " + name);
          });
          return G_SOURCE_REMOVE;
        },
        call);
  };
}

}  // namespace vorin
