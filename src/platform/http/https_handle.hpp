#pragma once
// The one place an HTTP(S) client handle is made. Every client of the program (web clips,
// the AI transport, packs, updates, reports) starts from `new_https_handle`, so each offers
// the same TLS key exchanges and follows the same proxy and redirect rules.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "base/result.hpp"

namespace vorin {

struct CurlEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlEasyCleanup>;

struct HttpsClientOptions {
  std::string user_agent;
  // Time allowed to connect (and finish the TLS handshake).
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(10)};
  // True: the proxies the environment names; false: no proxy at all.
  bool use_system_proxy = true;
  // A certificate authority trusted beside the system's (tests: a throwaway CA).
  std::optional<std::string> extra_ca_file;
};

// A handle with the TLS provider installed, the program's key exchange groups, http and
// https only, no redirect followed (callers apply their own rule), no Referer, and the
// given user agent, time limit and proxy choice.
Result<CurlHandle> new_https_handle(const HttpsClientOptions& options);

}  // namespace vorin
