#pragma once
// Picture formats: guessing one from the first bytes of a file and reading a
// picture's size from its header, without decoding the pixels.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorin {

enum class PictureFormat { Png, Jpeg, Gif, Webp, Tiff, Bmp };

struct PictureSize {
  PictureFormat format = PictureFormat::Png;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The format whose signature the bytes begin with; none for anything else.
std::optional<PictureFormat> guess_picture_format(std::string_view bytes);

// The guessed format and the size its header gives; none when the bytes are
// no format read here or the header cannot be read.
std::optional<PictureSize> image_dimensions(std::string_view bytes);

}  // namespace vorin
