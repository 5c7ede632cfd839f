#pragma once
// Where packs come from: the network side of a download, as an interface so that tests can
// stand in for the pack host. The shipped one reads the manifest URL over HTTP(S).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "core/language_packs/pack_manager.hpp"
#include "core/language_packs/pack_records.hpp"
#include "platform/url/url.hpp"

namespace vorin {

// Bytes received so far and the length the answer declared, if any.
using PackProgressCallback = std::function<void(std::uint64_t downloaded, std::optional<std::uint64_t> total)>;

class PackSource {
 public:
  virtual ~PackSource() = default;
  virtual Result<PackManifest, PackFailure> fetch_pack_manifest() = 0;
  virtual Result<std::string, PackFailure> fetch_pack_url(const Url& url, const PackProgressCallback& progress,
                                                          const CancelFlag& cancel) = 0;
  // The URL the manifest is read from: the base `check_pack_url` judges archive URLs by.
  virtual const Url& manifest_url() const = 0;
};

// The limits of a pack transfer.
inline constexpr std::uint64_t kPackManifestCap = 524'288;
inline constexpr std::uint64_t kPackArchiveCap = 33'554'432;
inline constexpr std::size_t kPackReadChunk = 32'768;

}  // namespace vorin
