#include "core/language_packs/http_pack_source.hpp"

#include <string_view>

#include "platform/http/https_handle.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

constexpr char kDefaultManifestUrl[] = "https://updates.vorin.app/packs.json";
constexpr char kUserAgent[] = "vorin-packs";
constexpr long kKeepAliveSeconds = 30;
constexpr long kRequestSeconds = 600;

PackFailure pack_http_error_kind(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_OPERATION_TIMEDOUT: return PackFailure::offline;
    case CURLE_BAD_CONTENT_ENCODING: return PackFailure::bad_manifest;
    default: return PackFailure::download;
  }
}

// One GET: the body up to `cap` bytes, the answer's status and length checked as soon as its
// head is in.
struct Transfer {
  CURL* handle = nullptr;
  std::uint64_t cap = 0;
  bool cut_at_cap = false;       // a manifest: stop at the cap and keep what came
  const PackProgressCallback* progress = nullptr;
  const CancelFlag* cancel = nullptr;
  std::string body;
  std::optional<std::uint64_t> declared;
  std::optional<PackFailure> refused;  // why the transfer was stopped
  bool cut = false;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line != "\r\n" && line != "\n") return size * count;
  long status = 0;
  curl_easy_getinfo(t.handle, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    t.refused = PackFailure::server;
    return 0;
  }
  curl_off_t length = -1;
  curl_easy_getinfo(t.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length >= 0) {
    t.declared = static_cast<std::uint64_t>(length);
    if (!t.cut_at_cap) {
      if (*t.declared > t.cap) {
        t.refused = PackFailure::download;
        return 0;
      }
      t.body.reserve(static_cast<std::size_t>(*t.declared));
    }
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (t.cancel && (*t.cancel)->load()) {
    t.refused = PackFailure::download;
    return 0;
  }
  if (t.body.size() + bytes > t.cap) {
    if (t.cut_at_cap) {
      t.body.append(data, static_cast<std::size_t>(t.cap - t.body.size()));
      t.cut = true;
    } else {
      t.refused = PackFailure::download;
    }
    return 0;
  }
  t.body.append(data, bytes);
  if (t.progress && *t.progress) (*t.progress)(t.body.size(), t.declared);
  return bytes;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  return t.cancel && (*t.cancel)->load() ? 1 : 0;
}

Result<std::string, PackFailure> http_get(const Url& url, Transfer& t) {
  HttpsClientOptions options;
  options.user_agent = kUserAgent;
  options.connect_timeout = std::chrono::seconds(20);
  auto made = new_https_handle(options);
  if (!made.ok()) return PackFailure::offline;
  CURL* handle = made.value().get();
  t.handle = handle;
  const std::string address = url_serialize(url, true);
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(handle, CURLOPT_TCP_KEEPIDLE, kKeepAliveSeconds);
  curl_easy_setopt(handle, CURLOPT_TCP_KEEPINTVL, kKeepAliveSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kRequestSeconds);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, static_cast<long>(kPackReadChunk));
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &t);
  const CURLcode code = curl_easy_perform(handle);
  if (t.refused) return *t.refused;
  if (t.cut) return std::move(t.body);
  if (code == CURLE_ABORTED_BY_CALLBACK) return PackFailure::download;
  if (code != CURLE_OK) return pack_http_error_kind(code);
  if (t.declared && t.body.size() != *t.declared) return PackFailure::download;
  return std::move(t.body);
}

class HttpPackSource final : public PackSource {
 public:
  explicit HttpPackSource(Url manifest) : manifest_(std::move(manifest)) {}

  Result<PackManifest, PackFailure> fetch_pack_manifest() override {
    Transfer t;
    t.cap = kPackManifestCap;
    t.cut_at_cap = true;
    auto body = http_get(manifest_, t);
    if (!body.ok()) return body.error();
    auto manifest = read_json_text<PackManifest>(body.value());
    if (!manifest.ok()) return PackFailure::bad_manifest;
    return std::move(manifest).value();
  }

  Result<std::string, PackFailure> fetch_pack_url(const Url& url, const PackProgressCallback& progress,
                                                  const CancelFlag& cancel) override {
    Transfer t;
    t.cap = kPackArchiveCap;
    t.progress = &progress;
    t.cancel = &cancel;
    return http_get(url, t);
  }

  const Url& manifest_url() const override { return manifest_; }

 private:
  Url manifest_;
};

}  // namespace

std::optional<Url> pack_manifest_url(const EnvLookup& env) {
  if (auto set = env("VORIN_PACK_MANIFEST_URL")) return parse_url(*set);
  return parse_url(kDefaultManifestUrl);
}

std::shared_ptr<PackSource> http_pack_source(Url manifest_url) {
  return std::make_shared<HttpPackSource>(std::move(manifest_url));
}

}  // namespace vorin
