/*
 * Builds configured curl easy handles. new_https_handle puts the TLS provider in place, runs
 * curl's global setup once per process, makes a handle and applies the options through set_all. A
 * failure at either of the last two steps comes back as an io AppError, and a handle already made
 * is freed by its CurlHandle owner.
 */
#include "platform/http/https_handle.hpp"

#include <mutex>
#include <string>

#include "platform/tls/tls_provider.hpp"

namespace vorin {

namespace {

void init_curl_once() {
  // Threads that arrive together wait here until the first has finished curl_global_init, so no
  // handle is made before it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool set_all(CURL* handle, const HttpsClientOptions& options, const std::string& groups) {
  bool ok = true;
  // Keeps the first failure: later options are still applied, but ok cannot become true again.
  auto check = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
  check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
  check(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L));
  check(curl_easy_setopt(handle, CURLOPT_AUTOREFERER, 0L));
  check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
  check(curl_easy_setopt(handle, CURLOPT_SSL_EC_CURVES, groups.c_str()));
  check(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(options.connect_timeout.count())));
  check(curl_easy_setopt(handle, CURLOPT_USERAGENT, options.user_agent.c_str()));
  if (!options.use_system_proxy) {
    check(curl_easy_setopt(handle, CURLOPT_PROXY, ""));
    // The pattern "*" matches every host, so no request goes through a proxy, whatever the
    // environment says.
    check(curl_easy_setopt(handle, CURLOPT_NOPROXY, "*"));
  }
  if (options.extra_ca_file) check(curl_easy_setopt(handle, CURLOPT_CAINFO, options.extra_ca_file->c_str()));
  return ok;
}

}  // namespace

Result<CurlHandle> new_https_handle(const HttpsClientOptions& options) {
  ensure_tls_provider();
  init_curl_once();
  CurlHandle handle(curl_easy_init());
  if (!handle) return AppError::io("", OsError::custom("the HTTP client could not be made"));
  // curl copies string options, so the group list may go when the handle is set up.
  if (!set_all(handle.get(), options, std::string(tls_key_exchange_groups())))
    return AppError::io("", OsError::custom("the HTTP client could not be set up"));
  return handle;
}

}  // namespace vorin
