#pragma once
// Small pictures made in memory for tests: a gradient in each format, with or
// without transparency.

#include <cstdint>
#include <string>

namespace vorin::test {

// Samples of a w x h gradient; with `alpha` the alpha channel varies too.
std::string gradient_pixels(std::uint32_t width, std::uint32_t height, int channels);

std::string make_png(std::uint32_t width, std::uint32_t height, bool alpha = false);
std::string make_jpeg(std::uint32_t width, std::uint32_t height, int quality = 90);
std::string make_bmp(std::uint32_t width, std::uint32_t height);
std::string make_webp(std::uint32_t width, std::uint32_t height, bool alpha);
// Uncompressed 8-bit RGB (or RGBA with an alpha extra sample), one strip.
std::string make_tiff(std::uint32_t width, std::uint32_t height, bool alpha = false);
// A 1 x 1 GIF.
std::string tiny_gif();

}  // namespace vorin::test
