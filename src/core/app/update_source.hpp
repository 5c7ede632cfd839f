#pragma once
// Where releases come from: the network side of the updater, as an interface so that the check
// and download jobs can be driven by a test source. The shipped one is `ShellUpdateSource`.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/app/semantic_version.hpp"
#include "core/app/update_service.hpp"
#include "core/app/update_status.hpp"
#include "platform/url/url.hpp"

namespace vorin {

struct UpdateRelease {
  Url url;                // where the package is downloaded from
  std::string signature;  // base64 of the text of a minisign signature file
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;  // UTC, in the form of "update.json"'s checked_at
  SemanticVersion version;
};

// Bytes received so far and the total the server announced, if any.
using UpdateProgressCallback = std::function<void(std::uint64_t downloaded, std::optional<std::uint64_t> total)>;

// A package larger than this is abandoned as soon as that shows (67,108,865 bytes is refused).
inline constexpr std::uint64_t kUpdatePackageCap = 67'108'864;

class UpdateSource {
 public:
  virtual ~UpdateSource() = default;
  // No release when nothing newer than `running` is offered.
  virtual Result<std::optional<UpdateRelease>, UpdateFailure> check_update(const SemanticVersion& running) = 0;
  // The verified package. A set cancel flag ends it with "download".
  virtual Result<std::string, UpdateFailure> download_update(const UpdateRelease& release,
                                                             const UpdateProgressCallback& progress,
                                                             const UpdateCancelFlag& cancel) = 0;
  // The base a release URL is judged by (`check_pack_url`).
  virtual Url update_endpoint() const = 0;
  // Installs a package; true when the install failed.
  virtual bool install_update(const std::string& package) = 0;
};

}  // namespace vorin
