#pragma once
// Checking and preparing a picture before it is stored as an asset: refusals,
// the size limits, and re-encoding of what is too large or not kept as is.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vorin {

// Incoming pictures longer than this are refused (50 MiB).
inline constexpr std::uint64_t kMaxIncomingPictureBytes = 52'428'800;
// PNG, JPEG and GIF pictures up to this length and side are stored as they came.
inline constexpr std::uint64_t kMaxKeptPictureBytes = 10'485'760;
inline constexpr std::uint32_t kMaxKeptPictureSide = 4096;
inline constexpr int kStoredJpegQuality = 85;

struct PreparedAsset {
  std::string file_name;  // asset_file_name of the given name, the hash of the bytes handed in, the extension
  std::string bytes;      // what is stored
  std::string extension;  // "png", "jpg" or "gif"
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool converted = false;  // the stored bytes differ from the bytes handed in
};

// The picture to store for `bytes` handed in under `name`, or a picture
// refusal (an `invalid` error with one of the picture labels).
Result<PreparedAsset> prepare_asset_bytes(std::string_view name, std::string_view bytes);

}  // namespace vorin
