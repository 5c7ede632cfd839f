/*
 * Finds a newer release over HTTP and downloads its package. A check fetches the manifest, parses
 * it, compares its version with the running one and, if it is newer, keeps the release in a slot
 * shared by the whole process. A download needs that kept release: it takes the URL and signature
 * from the slot and returns the bytes only after the signature and the signed version match.
 * Transfer errors are mapped differently for the two steps, since a broken manifest and a broken
 * package mean different things to the caller.
 */
#include "core/app/shell_update_source.hpp"

#include <mutex>

#include "base/log_line.hpp"
#include "core/app/release_manifest.hpp"
#include "core/app/signed_release.hpp"
#include "core/app/updater_settings.hpp"
#include "platform/http/capped_get.hpp"
#include "platform/minisign/minisign.hpp"

namespace vorin {
namespace {

constexpr char kUserAgent[] = "vorin-update";
constexpr char kUpdateHostRoot[] = "https://updates.vorin.app/";
constexpr std::chrono::seconds kConnectTimeout{15};
constexpr std::chrono::seconds kCheckTimeout{30};
// A manifest is a few hundred bytes; anything near this is not one.
constexpr std::uint64_t kManifestCap = 1'048'576;

// The mutex guards the release, which is copied in and out under it, so no caller holds a
// reference into the slot.
struct KeptUpdate {
  std::mutex mutex;
  std::optional<UpdateRelease> release;
};

KeptUpdate& kept_slot() {
  static KeptUpdate slot;
  return slot;
}

// Sets what both transfers share. The limit on the whole request is left to the caller: the check
// sets one, the package download doesn't, as its length depends on size and line speed.
CappedGetOptions update_get_options(std::uint64_t cap, std::chrono::seconds read_timeout) {
  CappedGetOptions options;
  options.user_agent = kUserAgent;
  options.connect_timeout = kConnectTimeout;
  options.read_timeout = read_timeout;
  options.cap = cap;
  return options;
}

bool is_connection_failure(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_OPERATION_TIMEDOUT: return true;
    default: return false;
  }
}

// The manifest's transfer: a body that cannot be decoded is a bad manifest, an answer outside
// 200 to 299 means the host has no release for us.
UpdateFailure check_failure(const CappedGetFailure& failure) {
  switch (failure.stop) {
    case CappedGetStop::no_handle:
    case CappedGetStop::bad_status: return UpdateFailure::Server;
    // More than the cap can't be a manifest, so this is a fault of the content and not of the
    // transfer.
    case CappedGetStop::too_large: return UpdateFailure::BadManifest;
    case CappedGetStop::transport:
      if (is_connection_failure(failure.code)) return UpdateFailure::Offline;
      return failure.code == CURLE_BAD_CONTENT_ENCODING ? UpdateFailure::BadManifest : UpdateFailure::Download;
    default: return UpdateFailure::Download;
  }
}

// The package's transfer: a transfer that broke off before the announced total is a failed
// download whatever curl says; only a connection that never came is "offline".
UpdateFailure download_failure(const CappedGetFailure& failure) {
  if (failure.stop == CappedGetStop::no_handle) return UpdateFailure::Server;
  // Tested before the curl code, because a timeout also counts as a connection failure: with 1000
  // bytes declared and 400 received, a timeout is Download, while one with no declared size is
  // Offline.
  if (failure.declared && failure.received < *failure.declared) return UpdateFailure::Download;
  if (failure.stop == CappedGetStop::transport && is_connection_failure(failure.code)) return UpdateFailure::Offline;
  return UpdateFailure::Download;
}

// The package must carry a good signature whose trusted comment names the release's version.
bool signature_names_release(const std::string& key, const UpdateRelease& release, const std::string& package) {
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(package.data()), package.size());
  auto comment = minisign_verify_text(key, release.signature, bytes);
  if (!comment.ok()) return false;
  const auto version = signed_fields(comment.value()).version;
  if (!version) return false;
  const auto signed_version = parse_semantic_version(*version);
  // A good signature shows only that these bytes were signed, not for which release; a package
  // signed as 1.1.0 is refused when the manifest offered 1.2.0. The comparison includes build
  // metadata, so 1.2.0 doesn't match 1.2.0+5 either.
  return signed_version && *signed_version == release.version;
}

}  // namespace

std::optional<Url> update_endpoint_url(const EnvLookup& env) {
  // A variable that is set decides alone: if its text is no URL the answer is nothing, without
  // falling back to the settings.
  if (auto set = env("VORIN_UPDATE_ENDPOINT")) return parse_url(*set);
  const auto& endpoints = updater_settings().at("endpoints");
  // Only the first endpoint of the list is used.
  if (!endpoints.is_array() || endpoints.empty() || !endpoints[0].is_string()) return std::nullopt;
  return parse_url(endpoints[0].get<std::string>());
}

void keep_update(const UpdateRelease& release) {
  KeptUpdate& slot = kept_slot();
  std::lock_guard lock(slot.mutex);
  slot.release = release;
}

std::optional<UpdateRelease> kept_update() {
  KeptUpdate& slot = kept_slot();
  std::lock_guard lock(slot.mutex);
  return slot.release;
}

ShellUpdateSource::ShellUpdateSource(EnvLookup env, std::chrono::seconds read_timeout)
    : env_(std::move(env)), read_timeout_(read_timeout) {}

Result<std::optional<UpdateRelease>, UpdateFailure> ShellUpdateSource::check_update(const SemanticVersion& running) {
  const auto endpoint = update_endpoint_url(env_);
  // The URL is tested before anything is sent, and a refused one is reported like a missing one.
  if (!endpoint || !is_service_url_allowed(*endpoint)) return UpdateFailure::Server;
  CappedGetOptions options = update_get_options(kManifestCap, read_timeout_);
  options.request_timeout = kCheckTimeout;
  auto body = capped_get(*endpoint, options);
  if (!body.ok()) return check_failure(body.error());
  auto release = read_release_manifest(body.value().bytes);
  if (!release.ok()) return release.error();
  // An empty optional is a success meaning up to date. The slot is not touched then, so a release
  // kept by an earlier check stays.
  if (!release_is_newer(running, release.value().version)) return std::optional<UpdateRelease>();
  // Stored before the return below moves the release away.
  keep_update(release.value());
  return std::optional<UpdateRelease>(std::move(release).value());
}

Result<std::string, UpdateFailure> ShellUpdateSource::download_update(const UpdateRelease& release,
                                                                      const UpdateProgressCallback& progress,
                                                                      const UpdateCancelFlag& cancel) {
  const auto kept = kept_update();
  // Without an earlier check, or with a release whose URL differs from the kept one, nothing is
  // downloaded. From here on only the kept copy is used, so the caller can't pair its own
  // signature or version with that URL.
  if (!kept || url_serialize(kept->url) != url_serialize(release.url)) return UpdateFailure::Io;
  CappedGetOptions options = update_get_options(kUpdatePackageCap, read_timeout_);
  options.progress = progress;
  // A borrowed pointer: the caller's flag must stay alive until capped_get returns.
  options.cancel = cancel.get();
  auto body = capped_get(kept->url, options);
  if (!body.ok()) return download_failure(body.error());
  // Checked on the complete body before any of it is handed out; on failure the bytes are dropped
  // with the result.
  if (!signature_names_release(signing_public_key(env_), *kept, body.value().bytes)) return UpdateFailure::BadSignature;
  return std::move(body.value().bytes);
}

Url ShellUpdateSource::update_endpoint() const {
  if (auto endpoint = update_endpoint_url(env_)) return *endpoint;
  // Dereferenced without a test, so the constant must remain a URL that parse_url accepts.
  return *parse_url(kUpdateHostRoot);
}

bool ShellUpdateSource::install_update(const std::string& package) {
  (void)package;
  // No installer runs on this system.
  log_line("update: install failed (" + std::string(update_kind_text(UpdateFailure::Server)) + ")");
  return true;
}

}  // namespace vorin
