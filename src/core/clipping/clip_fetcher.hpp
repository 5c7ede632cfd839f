#pragma once
// Fetching a clipped page and its pictures over HTTP(S) with fixed size and time limits.
// Redirects are followed by hand, at most `max_redirects`, and never from a remote page
// into the local network: neither to a local host name or address, nor to a name that
// connects to a local address. Pictures are never fetched from a local address.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <curl/curl.h>

#include "core/clipping/clip_jobs.hpp"
#include "core/clipping/web_clip_error.hpp"
#include "platform/url/url.hpp"

namespace vorin {

struct ClipLimits {
  std::uint64_t text_max_bytes = 10'485'760;
  std::uint64_t other_max_bytes = 52'428'800;
  std::uint64_t picture_max_bytes = 10'485'760;
  std::uint64_t max_pictures = 20;
  std::uint64_t max_redirects = 5;
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(10)};
  std::chrono::milliseconds page_timeout{std::chrono::seconds(30)};
  std::chrono::milliseconds picture_timeout{std::chrono::seconds(10)};
};

enum class FetchMode { page, picture };

struct FetchedPage {
  Url url;  // after redirects
  std::string body;
  std::optional<std::string> content_type;
  std::optional<std::string> charset;
};

class ClipFetcher {
 public:
  virtual ~ClipFetcher() = default;
  // Blocks until the body is complete or the fetch failed.
  virtual ClipResult<FetchedPage> fetch_clip_page(const Url& url, FetchMode mode, const ClipCancelFlag& cancel) const = 0;
  virtual const ClipLimits& limits() const = 0;
};

// For tests that serve "remote" pages from loopback servers.
struct ClipClientTestOptions {
  // Names curl resolves as given ("name:port:address", CURLOPT_RESOLVE).
  std::vector<std::string> resolve;
  // Connected addresses counted as public ("127.0.0.2").
  std::vector<std::string> public_addresses;
  // A certificate authority trusted beside the system's.
  std::optional<std::string> extra_ca_file;
};

// "vorin/<version> (web clip)".
std::string clip_user_agent();

// With `use_system_proxy`, the proxies of the environment (http_proxy, HTTPS_PROXY,
// ALL_PROXY, NO_PROXY as curl reads them); otherwise no proxy. A client that cannot be
// built fails with `tls`.
ClipResult<std::shared_ptr<const ClipFetcher>> clip_http_client_new(const ClipLimits& limits, bool use_system_proxy,
                                                                     ClipClientTestOptions test_options = {});

// A failed transfer as a clip failure: time-outs, TLS and certificate trouble, unusable
// addresses and everything else (offline), with curl's message chain as detail.
WebClipError classify_fetch_error(CURLcode code, std::string_view error_buffer);

}  // namespace vorin
