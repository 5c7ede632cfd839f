#pragma once
// The shipped update source: our own small updater. It reads the release manifest from the
// update endpoint over HTTP(S), keeps the release it found for the download and the install,
// downloads the package into memory (64 MiB at most) and accepts it only with a minisign
// signature by the update key whose trusted comment names the release's version.
// The endpoint and the key are settings: the build's, or VORIN_UPDATE_ENDPOINT and
// VORIN_UPDATE_PUBKEY; an endpoint must be https, or http on a loopback host.
// Installing is not supported on this system: an install always fails ("server").

#include <chrono>
#include <optional>

#include "core/app/profile.hpp"
#include "core/app/update_source.hpp"

namespace vorin {

// The manifest's address: VORIN_UPDATE_ENDPOINT when set, else the build's; none when it does
// not parse.
std::optional<Url> update_endpoint_url(const EnvLookup& env);

// The process's kept update: the release of the last check that found one. Each such check
// replaces it; nothing empties it.
void keep_update(const UpdateRelease& release);
std::optional<UpdateRelease> kept_update();

class ShellUpdateSource final : public UpdateSource {
 public:
  explicit ShellUpdateSource(EnvLookup env, std::chrono::seconds read_timeout = std::chrono::seconds(60));

  Result<std::optional<UpdateRelease>, UpdateFailure> check_update(const SemanticVersion& running) override;
  Result<std::string, UpdateFailure> download_update(const UpdateRelease& release,
                                                     const UpdateProgressCallback& progress,
                                                     const UpdateCancelFlag& cancel) override;
  Url update_endpoint() const override;
  bool install_update(const std::string& package) override;

 private:
  EnvLookup env_;
  std::chrono::seconds read_timeout_;
};

}  // namespace vorin
