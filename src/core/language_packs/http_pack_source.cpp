/*
 * Fetches the pack manifest and pack archives through capped_get and translates its failures into
 * the few pack failure kinds. Both requests start from the same options and differ in their cap;
 * the manifest is parsed at once, while archive bytes are returned unchecked for the caller to
 * verify. The source keeps only the manifest URL, which the download code also uses when it judges
 * an archive's URL.
 */
#include "core/language_packs/http_pack_source.hpp"

#include <string_view>

#include "platform/http/capped_get.hpp"
#include "platform/json/json_io.hpp"

namespace vorin {
namespace {

constexpr char kDefaultManifestUrl[] = "https://updates.vorin.app/packs.json";
constexpr char kUserAgent[] = "vorin-packs";
constexpr long kRequestSeconds = 600;

// Failures to resolve, connect or finish in time count as being offline; other transport errors
// become a plain download failure.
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

PackFailure pack_get_failure(const CappedGetFailure& failure) {
  switch (failure.stop) {
    case CappedGetStop::no_handle: return PackFailure::offline;
    case CappedGetStop::bad_status: return PackFailure::server;
    case CappedGetStop::transport: return pack_http_error_kind(failure.code);
    default: return PackFailure::download;
  }
}

CappedGetOptions pack_get_options(std::uint64_t cap) {
  CappedGetOptions options;
  options.user_agent = kUserAgent;
  options.connect_timeout = std::chrono::seconds(20);
  options.request_timeout = std::chrono::seconds(kRequestSeconds);
  options.tcp_keepalive = true;
  options.buffer_size = static_cast<long>(kPackReadChunk);
  options.cap = cap;
  return options;
}

class HttpPackSource final : public PackSource {
 public:
  explicit HttpPackSource(Url manifest) : manifest_(std::move(manifest)) {}

  Result<PackManifest, PackFailure> fetch_pack_manifest() override {
    // No cancel flag or progress callback goes into this request, so a cancel made meanwhile is
    // noticed only after it returns.
    CappedGetOptions options = pack_get_options(kPackManifestCap);
    options.cut_at_cap = true;
    auto body = capped_get(manifest_, options);
    if (!body.ok()) return pack_get_failure(body.error());
    auto manifest = read_json_text<PackManifest>(body.value().bytes);
    if (!manifest.ok()) return PackFailure::bad_manifest;
    return std::move(manifest).value();
  }

  Result<std::string, PackFailure> fetch_pack_url(const Url& url, const PackProgressCallback& progress,
                                                  const CancelFlag& cancel) override {
    CappedGetOptions options = pack_get_options(kPackArchiveCap);
    options.progress = progress;
    // A raw pointer is enough here: the caller's shared flag outlives this blocking call.
    options.cancel = cancel.get();
    auto body = capped_get(url, options);
    if (!body.ok()) return pack_get_failure(body.error());
    return std::move(body.value().bytes);
  }

  const Url& manifest_url() const override { return manifest_; }

 private:
  Url manifest_;
};

}  // namespace

std::optional<Url> pack_manifest_url(const EnvLookup& env) {
  // A variable that is set but does not parse gives no URL; the built-in one is not tried instead.
  if (auto set = env("VORIN_PACK_MANIFEST_URL")) return parse_url(*set);
  return parse_url(kDefaultManifestUrl);
}

std::shared_ptr<PackSource> http_pack_source(Url manifest_url) {
  return std::make_shared<HttpPackSource>(std::move(manifest_url));
}

}  // namespace vorin
