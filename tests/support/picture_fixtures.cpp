/*
 * Produces encoded pictures in memory, each returned as the bytes of a whole file in a
 * std::string. gradient_pixels makes tightly packed rows that depend only on size and channel
 * count, and the make_ functions pass them to stb or libwebp or, for TIFF, write the container by
 * hand with the little-endian helpers. The GIF alone is a fixed byte array.
 */
#include "support/picture_fixtures.hpp"

#include <stb/stb_image_write.h>
#include <webp/encode.h>

namespace vorin::test {
namespace {

void append_to(void* context, void* data, int size) {
  // stb may call this several times for one picture, so it appends to the string behind context.
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

void put16(std::string& out, std::uint16_t v) {
  // Low byte first whatever the host's order: 0x1234 becomes 34 12.
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

void tiff_entry(std::string& out, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
  put16(out, tag);
  put16(out, type);
  put32(out, count);
  // An entry takes 12 bytes, the last four holding the value itself if it fits and otherwise a
  // file offset. A single 16-bit value (type 3) fills the first two of them, and zeros pad the
  // rest.
  if (type == 3 && count == 1) {
    put16(out, static_cast<std::uint16_t>(value));
    put16(out, 0);
  } else {
    put32(out, value);
  }
}

}  // namespace

std::string gradient_pixels(std::uint32_t width, std::uint32_t height, int channels) {
  std::string pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * channels);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // Runs from 0 at the left edge to 255 at the right: at width 5, x=2 gives 510/4=127. A width
      // of 1 divides by 1 instead of 0.
      pixels += static_cast<char>(x * 255 / (width > 1 ? width - 1 : 1));
      pixels += static_cast<char>(y * 255 / (height > 1 ? height - 1 : 1));
      pixels += static_cast<char>((x + y) & 0xff);
      // Alpha runs from 128 to 255 and starts over every 128 columns, so no pixel is fully
      // transparent.
      if (channels == 4) pixels += static_cast<char>(128 + (x & 0x7f));
    }
  return pixels;
}

std::string make_png(std::uint32_t width, std::uint32_t height, bool alpha) {
  const int channels = alpha ? 4 : 3;
  const std::string pixels = gradient_pixels(width, height, channels);
  std::string out;
  stbi_write_png_to_func(append_to, &out, static_cast<int>(width), static_cast<int>(height), channels,
                         pixels.data(), static_cast<int>(width) * channels);
  return out;
}

std::string make_jpeg(std::uint32_t width, std::uint32_t height, int quality) {
  const std::string pixels = gradient_pixels(width, height, 3);
  std::string out;
  stbi_write_jpg_to_func(append_to, &out, static_cast<int>(width), static_cast<int>(height), 3, pixels.data(),
                         quality);
  return out;
}

std::string make_bmp(std::uint32_t width, std::uint32_t height) {
  const std::string pixels = gradient_pixels(width, height, 3);
  std::string out;
  stbi_write_bmp_to_func(append_to, &out, static_cast<int>(width), static_cast<int>(height), 3, pixels.data());
  return out;
}

std::string make_webp(std::uint32_t width, std::uint32_t height, bool alpha) {
  const int channels = alpha ? 4 : 3;
  const std::string pixels = gradient_pixels(width, height, channels);
  const auto* data = reinterpret_cast<const std::uint8_t*>(pixels.data());
  std::uint8_t* encoded = nullptr;
  const int stride = static_cast<int>(width) * channels;
  // Pictures with alpha are encoded without loss; opaque ones are lossy at quality 80, so their
  // decoded colours may differ from the gradient.
  const std::size_t size = alpha ? WebPEncodeLosslessRGBA(data, static_cast<int>(width), static_cast<int>(height),
                                                           stride, &encoded)
                                 : WebPEncodeRGB(data, static_cast<int>(width), static_cast<int>(height), stride,
                                                 80, &encoded);
  // libwebp allocated the buffer, so the bytes are copied before WebPFree releases it.
  std::string out(reinterpret_cast<const char*>(encoded), size);
  WebPFree(encoded);
  return out;
}

std::string make_tiff(std::uint32_t width, std::uint32_t height, bool alpha) {
  const int channels = alpha ? 4 : 3;
  const std::string pixels = gradient_pixels(width, height, channels);
  // Must equal the number of tiff_entry calls below, since readers take the directory's length
  // from it.
  const std::uint16_t entries = alpha ? 11 : 10;
  // Header, then the pixels, then the bits-per-sample values, then the directory.
  const std::uint32_t pixels_at = 8;
  const std::uint32_t bits_at = pixels_at + static_cast<std::uint32_t>(pixels.size());
  // The offsets must match what is appended below. A 4 by 2 RGB picture has 24 pixel bytes, so the
  // sample sizes are at 32 and the directory at 40.
  const std::uint32_t ifd_at = bits_at + 8;
  std::string out = "II";
  put16(out, 42);
  put32(out, ifd_at);
  out += pixels;
  // Four values are written even for RGB, which refers to three, since ifd_at counts on 8 bytes
  // here.
  for (int i = 0; i < 4; ++i) put16(out, 8);
  put16(out, entries);
  // TIFF wants the entries in ascending tag order.
  tiff_entry(out, 256, 4, 1, width);                      // width
  tiff_entry(out, 257, 4, 1, height);                     // length
  tiff_entry(out, 258, 3, static_cast<std::uint32_t>(channels), bits_at);  // bits per sample
  tiff_entry(out, 259, 3, 1, 1);                          // no compression
  tiff_entry(out, 262, 3, 1, 2);                          // RGB
  tiff_entry(out, 273, 4, 1, pixels_at);                  // strip offset
  tiff_entry(out, 277, 3, 1, static_cast<std::uint32_t>(channels));  // samples per pixel
  tiff_entry(out, 278, 4, 1, height);                     // rows per strip
  tiff_entry(out, 279, 4, 1, static_cast<std::uint32_t>(pixels.size()));  // strip byte count
  tiff_entry(out, 284, 3, 1, 1);                          // chunky
  if (alpha) tiff_entry(out, 338, 3, 1, 2);               // unassociated alpha
  put32(out, 0);
  return out;
}

std::string tiny_gif() {
  static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                       0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                                       0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
  // The size is passed because the bytes contain zeros.
  return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

}  // namespace vorin::test
