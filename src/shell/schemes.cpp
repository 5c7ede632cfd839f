/*
 * Serves the two custom URI schemes of the web view. App requests are answered at once from
 * embedded Brotli-compressed files, and HTML gets the content security policy added on the way
 * out. Asset requests are collected into a job, built on a worker thread and finished in the
 * task's callback. Both paths end in the same function, which turns status, headers and body into
 * a WebKit response.
 */
#include "shell/schemes.hpp"

#include <brotli/decode.h>
#include <libsoup/soup.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/logic/app_origins.hpp"
#include "shell/logic/asset_request.hpp"
#include "shell/logic/frontend_content_type.hpp"
#include "base/log_line.hpp"

namespace vorin {
namespace {

// Decompresses one Brotli stream whose decompressed size is known.
std::optional<std::string> brotli_decompress(std::string_view compressed, std::size_t size) {
  std::string out(size, '\0');
  // Holds the buffer's capacity going in and the number of bytes written coming out. A longer
  // stream makes the decoder fail; a shorter one, say 80 bytes where 100 were expected, succeeds
  // but is caught by the size comparison.
  std::size_t produced = size;
  const auto result = BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const uint8_t*>(compressed.data()),
                                              &produced, reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || produced != size) return std::nullopt;
  return out;
}

using Headers = std::vector<std::pair<std::string, std::string>>;

void finish(WebKitURISchemeRequest* request, int status, const Headers& headers, std::string body) {
  const gsize size = body.size();
  // g_bytes_new copies the body, so the string may go away while WebKit is still reading the
  // stream.
  GBytes* bytes = g_bytes_new(body.data(), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers) {
    // The type is set on the response itself as well as in the header list. The name is compared
    // exactly, so callers must spell it "Content-Type".
    if (name == "Content-Type") webkit_uri_scheme_response_set_content_type(response, value.c_str());
    soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
  }
  // The response takes ownership of the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response, soup_headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void on_app_request(WebKitURISchemeRequest* request, gpointer data) {
  const Shell& s = *static_cast<Shell*>(data);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  // A missing or empty path is treated as "/", which then stands for the index page.
  std::string key = raw_path && *raw_path ? raw_path : "/";
  if (key == "/") key = "/index.html";
  const EmbeddedFile* file = find_embedded_file(key);
  if (file == nullptr) return finish(request, 404, {{"Content-Type", "text/plain"}}, "not found");
  auto body = brotli_decompress(file->compressed, file->size);
  if (!body) {
    log_line("embedded file does not decompress: " + key);
    return finish(request, 500, {{"Content-Type", "text/plain"}}, "broken");
  }
  const std::string type(frontend_content_type(key));
  Headers headers{{"Content-Type", type}, {"X-Content-Type-Options", "nosniff"}};
  // HTML carries the policy both as a header and as a meta element. The element lengthens the
  // body, which does no harm because finish measures the final string.
  if (type.starts_with("text/html")) {
    headers.emplace_back("Content-Security-Policy", s.context.content_security_policy);
    *body = with_policy_meta(*body, s.context.content_security_policy);
  }
  finish(request, 200, headers, std::move(*body));
}

// Carries a request's inputs to the worker and the response back. The worker uses this copy and
// never touches the Shell.
struct AssetJob {
  std::optional<std::filesystem::path> root;
  std::string path;
  std::optional<std::string> origin;
  asset_scheme::AssetResponse response;
};

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
  const Shell& s = *static_cast<Shell*>(data);
  auto* job = new AssetJob;
  if (s.layer.current_project_root) job->root = s.layer.current_project_root();
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  job->path = asset_scheme::request_path_of(raw_path ? raw_path : "/");
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    if (const char* origin = soup_message_headers_get_one(headers, "Origin")) {
      std::string value(origin);
      bool visible = true;
      // One byte outside printable ASCII drops the whole Origin value, and the request goes on as
      // if it had none; a space (0x20) passes, a tab (0x09) does not.
      for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) visible = false;
      if (visible) job->origin = value;
    }
  }
  // The task keeps the request alive until the callback has run, in the main context the task was
  // created in, not on the worker thread.
  GTask* task = g_task_new(
      request, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer) {
        std::unique_ptr<AssetJob> done(static_cast<AssetJob*>(g_task_propagate_pointer(G_TASK(result), nullptr)));
        if (done) finish(WEBKIT_URI_SCHEME_REQUEST(source), done->response.status, done->response.headers,
                         std::move(done->response.body));
      },
      nullptr);
  // No destroy function is given, because the worker returns this same pointer as the result and
  // the callback's unique_ptr deletes it; a second owner would free it twice.
  g_task_set_task_data(task, job, nullptr);
  g_task_run_in_thread(task, [](GTask* t, gpointer, gpointer task_data, GCancellable*) {
    auto* j = static_cast<AssetJob*>(task_data);
    j->response = asset_scheme::build_asset_response(j->root, j->path, j->origin, kFrontendOrigins);
    g_task_return_pointer(t, j, nullptr);
  });
  // The running thread holds its own reference to the task.
  g_object_unref(task);
}

}  // namespace

std::string with_policy_meta(const std::string& html, const std::string& policy) {
  std::string escaped;
  // Escapes in a single pass, so the ampersand of an inserted &quot; is not escaped again.
  for (const char c : policy) {
    if (c == '"') escaped += "&quot;";
    else if (c == '&') escaped += "&amp;";
    else escaped += c;
  }
  const std::string meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" + escaped + "\">";
  // The search runs on a lower-cased copy. ASCII lowering keeps the length, so positions found
  // there hold for the original html.
  std::string lower = html;
  for (char& c : lower) c = static_cast<char>(g_ascii_tolower(c));
  std::size_t at = lower.find("<head");
  // The character after "<head" must end the tag name, or "<header>" would match. In
  // "<html><head><title>", at is 6 and end is 11, so the element goes in at 12, ahead of the
  // content it has to govern.
  if (at != std::string::npos && (lower[at + 5] == '>' || g_ascii_isspace(lower[at + 5]))) {
    const std::size_t end = lower.find('>', at);
    if (end != std::string::npos) return html.substr(0, end + 1) + meta + html.substr(end + 1);
  }
  // Without a usable head tag the element goes before the whole text.
  return meta + html;
}

// Must run before the first page load. The handlers keep a plain pointer to the Shell, so it has
// to outlive the context.
void register_schemes(Shell& shell, WebKitWebContext* context) {
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  for (const std::string_view scheme : {kAppScheme, kAssetScheme}) {
    const std::string name(scheme);
    webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
  }
  webkit_web_context_register_uri_scheme(context, std::string(kAppScheme).c_str(), on_app_request, &shell, nullptr);
  webkit_web_context_register_uri_scheme(context, std::string(kAssetScheme).c_str(), on_asset_request, &shell,
                                         nullptr);
}

}  // namespace vorin
