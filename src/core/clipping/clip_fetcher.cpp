/*
 * Fetches one address for a clip with libcurl, using a new handle for each fetch, one Transfer for
 * each request and a loop that follows redirects itself. While curl runs, on_open_socket judges
 * the address about to be connected, on_header collects the head and lets accept_head decide
 * whether a body is wanted, on_body gathers that body up to the limit, and on_progress watches for
 * cancelling and the deadline. The callbacks report trouble by storing a failure in the Transfer
 * and making curl abort, so the loop looks at that failure before curl's own code. A fetch changes
 * none of the fetcher's fields.
 */
#include "core/clipping/clip_fetcher.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>

#include "base/ascii.hpp"
#include "core/app/app_identity.hpp"
#include "core/clipping/clip_address.hpp"
#include "core/clipping/clip_content.hpp"
#include "core/clipping/clip_proxy.hpp"
#include "platform/http/http_head_lines.hpp"
#include "platform/http/https_handle.hpp"

namespace vorin {
namespace {

using Clock = std::chrono::steady_clock;
constexpr long kChunkBytes = 64 * 1024;

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// Compares exactly, which works because parse_content_type has already trimmed and lowered the
// type.
bool is_clip_text_type(std::string_view type) {
  return type == "text/html" || type == "application/xhtml+xml" || type == "text/plain";
}
bool is_clip_file_type(std::string_view type) {
  return type == "application/pdf" || type == "image/png" || type == "image/jpeg" || type == "image/gif" ||
         type == "image/webp";
}

// One request of a fetch (the first address or a redirect's), shared with curl's callbacks.
struct Transfer {
  FetchMode mode = FetchMode::page;
  const ClipLimits* limits = nullptr;
  const ClipCancelFlag* cancel = nullptr;
  Clock::time_point deadline;
  const std::vector<std::string>* public_addresses = nullptr;
  // A connection to a local address is refused with this failure.
  std::optional<WebClipError> refuse_local;
  // Set by on_open_socket. With a proxy it describes the proxy's address, so the fetch loop then
  // ignores it.
  bool connected_local = false;

  long status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  bool head_only = false;  // a redirect or error status: the body is not read
  // The most bytes on_body accepts; accept_head sets it from the mode and the media type.
  std::uint64_t limit = 0;
  ContentTypeHeader content;
  std::string body;
  std::optional<WebClipError> failure;

  // Gives the first header of that name. The name must be passed in lower case, since only the
  // stored key is lowered.
  std::optional<std::string> header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
      if (ascii_lowered(key) == name) return value;
    }
    return std::nullopt;
  }

  // Called by the loop before a request and by the body and progress callbacks during it. A
  // failure stored earlier also counts as stopped, and cancelling wins over a passed deadline.
  bool stopped() {
    if ((*cancel)->load()) failure = clip_failure(WebClipReason::cancelled);
    else if (Clock::now() > deadline) failure = clip_failure(WebClipReason::timeout);
    return failure.has_value();
  }

  // At the end of the head: what the body may be, and whether it is read at all.
  bool accept_head() {
    // Redirects and errors need only their status and headers, so type and length go unchecked;
    // head_only tells the loop that this abort is no failure.
    if (status >= 300) {
      head_only = true;
      return false;
    }
    const auto type_header = header("content-type");
    if (type_header) content = parse_content_type(*type_header);
    if (mode == FetchMode::picture) {
      // A picture's declared type is not judged here, only its size.
      limit = limits->picture_max_bytes;
    } else if (!content.media_type) {
      limit = limits->other_max_bytes;
    } else if (is_clip_text_type(*content.media_type)) {
      limit = limits->text_max_bytes;
    } else if (is_clip_file_type(*content.media_type)) {
      limit = limits->other_max_bytes;
    } else {
      failure = clip_failure(WebClipReason::unsupported, *content.media_type);
      return false;
    }
    if (const auto length = header("content-length")) {
      const std::string digits(trim(*length));
      // A number of up to 19 digits fits in 64 bits, so stoull cannot overflow; a longer one is
      // refused without converting it. A value that is not all digits is ignored, and on_body
      // still keeps the limit.
      if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
          (digits.size() > 19 || std::stoull(digits) > limit)) {
        failure = clip_failure(WebClipReason::too_large);
        return false;
      }
    }
    return true;
  }
};

// curl hands over the head line by line. Returning 0 at its end makes curl stop with
// CURLE_WRITE_ERROR before the body is read.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (read_head_line(line, transfer.status, transfer.headers) == HeadLine::more) return line.size();
  return transfer.accept_head() ? line.size() : 0;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.stopped()) return 0;
  transfer.body.append(data, size * count);
  // The check follows the append, so a body of exactly the limit passes, and an oversized one is
  // held only up to the chunk that crossed it.
  if (transfer.body.size() > transfer.limit) {
    transfer.failure = clip_failure(WebClipReason::too_large);
    return 0;
  }
  return size * count;
}

// curl calls this even while no data arrives, so a stalled transfer can still be cancelled; a
// nonzero result aborts it.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopped() ? 1 : 0;
}

bool is_local_address(const sockaddr* address, const std::vector<std::string>& public_addresses) {
  char text[INET6_ADDRSTRLEN] = {};
  bool local = false;
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    local = is_private_ipv4(ntohl(v4->sin_addr.s_addr));
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
  } else if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    std::array<std::uint16_t, 8> pieces{};
    // Joins two bytes in network order into one piece: 0xFE and 0x80 give 0xFE80.
    for (int i = 0; i < 8; ++i)
      pieces[i] = static_cast<std::uint16_t>((v6->sin6_addr.s6_addr[2 * i] << 8) | v6->sin6_addr.s6_addr[2 * i + 1]);
    local = is_private_ipv6(pieces);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
  } else {
    return true;
  }
  return local && std::find(public_addresses.begin(), public_addresses.end(), text) == public_addresses.end();
}

// Runs once the name is resolved and before the connection is made, so it sees what the host's
// text cannot show. A refusal stays stored in the transfer and fails the fetch even if curl goes
// on to another address of the same name.
curl_socket_t on_open_socket(void* user, curlsocktype, curl_sockaddr* address) {
  auto& transfer = *static_cast<Transfer*>(user);
  const bool local = is_local_address(&address->addr, *transfer.public_addresses);
  transfer.connected_local = transfer.connected_local || local;
  if (local && transfer.refuse_local) {
    transfer.failure = transfer.refuse_local;
    return CURL_SOCKET_BAD;
  }
  return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

bool is_tls_code(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR: case CURLE_PEER_FAILED_VERIFICATION: case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER: case CURLE_SSL_CACERT_BADFILE: case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED: case CURLE_SSL_ENGINE_INITFAILED: case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE: case CURLE_SSL_ISSUER_ERROR: case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: case CURLE_SSL_CLIENTCERT: case CURLE_USE_SSL_FAILED:
      return true;
    default:
      return false;
  }
}

class HttpClipFetcher final : public ClipFetcher {
 public:
  HttpClipFetcher(ClipLimits limits, HttpsClientOptions options, bool use_system_proxy, ClipClientTestOptions test)
      : limits_(limits), options_(std::move(options)), use_system_proxy_(use_system_proxy), test_(std::move(test)) {}

  const ClipLimits& limits() const override { return limits_; }

  ClipResult<FetchedPage> fetch_clip_page(const Url& url, FetchMode mode, const ClipCancelFlag& cancel) const override {
    // One deadline covers the whole chain of redirects, not each request.
    const auto deadline = Clock::now() + (mode == FetchMode::page ? limits_.page_timeout : limits_.picture_timeout);
    if (mode == FetchMode::picture && is_local_host(url)) return clip_failure(WebClipReason::bad_url);
    auto made = new_https_handle(options_);
    if (!made) return clip_failure(WebClipReason::tls, made.error().display());
    CURL* handle = made->get();
    curl_slist* resolve = nullptr;
    for (const std::string& entry : test_.resolve) resolve = curl_slist_append(resolve, entry.c_str());
    // curl keeps this list by pointer, so it must live until the last request has ended.
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> resolve_list(resolve, curl_slist_free_all);

    const Url first = url;
    Url current = url;
    // Counts the addresses asked for, the first included. With max_redirects at 5, the fifth
    // redirect raises it to 6, and a sixth finds 6 > 5 and fails.
    std::size_t addresses = 1;
    // Starts from the host's text; the first request can still turn it true when the name connects
    // to a local address.
    bool first_local = is_local_host(first);
    for (bool first_request = true;; first_request = false) {
      // Decided anew for each address, because a redirect can change the scheme or host that the
      // choice of proxy depends on.
      const auto proxy = use_system_proxy_ ? environment_proxy_for(current) : std::nullopt;
      Transfer transfer;
      transfer.mode = mode;
      transfer.limits = &limits_;
      transfer.cancel = &cancel;
      transfer.deadline = deadline;
      transfer.public_addresses = &test_.public_addresses;
      // The addresses a connection reaches are known only without a proxy.
      if (!proxy && mode == FetchMode::picture) transfer.refuse_local = clip_failure(WebClipReason::bad_url);
      else if (!proxy && !first_request && !first_local)
        transfer.refuse_local = clip_failure(WebClipReason::redirect, "redirect refused");
      if (transfer.stopped()) return *transfer.failure;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      const std::string address = url_serialize(current, true);
      char error_buffer[CURL_ERROR_SIZE] = {};
      curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
      curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
      // Zero would mean no time limit to curl, so the remaining time is never passed as less than
      // 1 ms.
      curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(left.count())));
      curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kChunkBytes);
      // A reused connection would skip on_open_socket and with it the check of the address, so
      // each request opens its own.
      curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
      // The handle keeps pointers to this round's buffer and transfer, so these options must be
      // set again for each request.
      curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
      curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
      curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
      curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
      curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
      curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_progress);
      curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
      curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, on_open_socket);
      curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &transfer);
      curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve_list.get());
      // An empty string turns proxies off, while an unset option would let curl read the
      // environment itself. NOPROXY is set in both cases so that the environment's list cannot
      // overrule the choice made above.
      curl_easy_setopt(handle, CURLOPT_PROXY, proxy ? proxy->c_str() : "");
      curl_easy_setopt(handle, CURLOPT_NOPROXY, proxy ? "" : "*");
      // A proxy's answer to CONNECT is not the page's head.
      curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
      const CURLcode code = curl_easy_perform(handle);

      // Comes before curl's code, which would show an abort by a callback only as a write error,
      // an abort or a failed connection.
      if (transfer.failure) return *transfer.failure;
      // A write error is expected when accept_head stopped at a redirect or error status; the
      // status is then handled below.
      if (code != CURLE_OK && !(transfer.head_only && code == CURLE_WRITE_ERROR))
        return classify_fetch_error(code, error_buffer);
      if (first_request && !proxy && transfer.connected_local) first_local = true;

      const long status = transfer.status;
      if (status >= 400) return clip_failure(WebClipReason::http, std::to_string(status));
      if (status >= 300) {
        // Other 3xx answers, such as 300 or 304, end the fetch even when they carry a Location.
        const bool followed = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        const auto location = transfer.header("location");
        if (!followed || !location) return clip_failure(WebClipReason::redirect, std::to_string(status));
        if (addresses > limits_.max_redirects) return clip_failure(WebClipReason::redirect, "too many redirects");
        auto target = parse_url(*location, &current);
        // Judged against the first address, not the latest, so a chain that began remote stays
        // remote however many redirects it has. The second part also admits http and https targets
        // when the first name proved local only on connecting.
        const bool allowed = target && (redirect_target_allowed(first, *target) ||
                                        (first_local && (target->scheme == "http" || target->scheme == "https") &&
                                         target->host.has_value()));
        if (!allowed) return clip_failure(WebClipReason::redirect, "redirect refused");
        current = std::move(*target);
        ++addresses;
        continue;
      }
      FetchedPage page;
      page.url = std::move(current);
      page.body = std::move(transfer.body);
      page.content_type = std::move(transfer.content.media_type);
      page.charset = std::move(transfer.content.charset);
      return page;
    }
  }

 private:
  ClipLimits limits_;
  HttpsClientOptions options_;
  bool use_system_proxy_;
  ClipClientTestOptions test_;
};

}  // namespace

std::string clip_user_agent() { return "vorin/" + std::string(kAppVersion) + " (web clip)"; }

ClipResult<std::shared_ptr<const ClipFetcher>> clip_http_client_new(const ClipLimits& limits, bool use_system_proxy,
                                                                     ClipClientTestOptions test_options) {
  HttpsClientOptions options;
  options.user_agent = clip_user_agent();
  options.connect_timeout = limits.connect_timeout;
  options.use_system_proxy = false;  // each request sets the proxy it decided on
  options.extra_ca_file = test_options.extra_ca_file;
  // A client that cannot be built fails here, not at the first fetch.
  auto probe = new_https_handle(options);
  if (!probe) return clip_failure(WebClipReason::tls, probe.error().display());
  return std::shared_ptr<const ClipFetcher>(
      std::make_shared<HttpClipFetcher>(limits, std::move(options), use_system_proxy, std::move(test_options)));
}

WebClipError classify_fetch_error(CURLcode code, std::string_view error_buffer) {
  std::string chain = curl_easy_strerror(code);
  if (!error_buffer.empty()) chain += ": " + std::string(error_buffer);
  // Tested before the message text, so a time-out that mentions the handshake stays a time-out.
  if (code == CURLE_OPERATION_TIMEDOUT) return clip_failure(WebClipReason::timeout);
  const std::string message = ascii_lowered(error_buffer);
  // The text is searched as well, for TLS trouble that curl reports under a more general code.
  if (is_tls_code(code) || message.find("certificate") != std::string::npos ||
      message.find("handshake") != std::string::npos)
    return clip_failure(WebClipReason::tls, chain);
  // Only http and https addresses reach curl, so an unsupported protocol is an answer that
  // is not HTTP (curl's word for HTTP/0.9): the transfer broke, the address was fine.
  if (code == CURLE_URL_MALFORMAT) return clip_failure(WebClipReason::bad_url);
  if (code == CURLE_TOO_MANY_REDIRECTS) return clip_failure(WebClipReason::redirect, chain);
  return clip_failure(WebClipReason::offline, chain);
}

}  // namespace vorin
