#pragma once
// The decoders behind picture_format and picture_decode, one per library.
// Each header reader gives the size the file declares; each decoder checks
// that size against the caller's pixel limit before it allocates anything and
// gives 8-bit RGBA rows.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/picture/picture.hpp"

namespace vorin::picture_codecs {

struct HeaderSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// PNG, JPEG, GIF and BMP.
std::optional<HeaderSize> stb_header_size(std::string_view bytes);
std::optional<Picture> stb_decode(std::string_view bytes, std::uint64_t max_pixels);

std::optional<HeaderSize> webp_header_size(std::string_view bytes);
std::optional<Picture> webp_decode(std::string_view bytes, std::uint64_t max_pixels);

std::optional<HeaderSize> tiff_header_size(std::string_view bytes);
std::optional<Picture> tiff_decode(std::string_view bytes, std::uint64_t max_pixels);

}  // namespace vorin::picture_codecs
