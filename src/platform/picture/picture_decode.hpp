#pragma once
// Decoding a whole picture of outside origin. The size its header declares is
// checked against the limit before any pixel memory is taken, and the decoded
// size must be that size.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/picture/picture.hpp"
#include "platform/picture/picture_format.hpp"

namespace vorin {

// At most this many pixels are decoded (512 MiB of RGBA samples).
inline constexpr std::uint64_t kMaxDecodedPixels = 512ull * 1024 * 1024 / 4;

// The picture as 8-bit RGBA; none when the bytes do not decode as `format`,
// declare no pixels or more than `max_pixels`.
std::optional<Picture> decode_picture(std::string_view bytes, PictureFormat format,
                                      std::uint64_t max_pixels = kMaxDecodedPixels);

}  // namespace vorin
