#include "platform/picture/png_data_check.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <stb/stb_image.h>

namespace vorin {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
// Room for what an encoder may leave after the last row; the decoder ignores it.
constexpr std::uint64_t kSlack = 4096;

std::uint32_t big_endian_32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int depth = 0;
  int samples = 0;  // per pixel, a palette index counting as one
  bool interlaced = false;
};

std::optional<PngHeader> read_header(std::string_view data) {
  if (data.size() != 13) return std::nullopt;
  PngHeader header;
  header.width = big_endian_32(data, 0);
  header.height = big_endian_32(data, 4);
  header.depth = static_cast<std::uint8_t>(data[8]);
  switch (static_cast<std::uint8_t>(data[9])) {
    case 0: header.samples = 1; break;
    case 2: header.samples = 3; break;
    case 3: header.samples = 1; break;
    case 4: header.samples = 2; break;
    case 6: header.samples = 4; break;
    default: return std::nullopt;
  }
  header.interlaced = data[12] != 0;
  if (header.depth < 1 || header.depth > 16) return std::nullopt;
  return header;
}

// The filtered rows' bytes: each row its filter byte and its packed samples, for
// each of the seven interlace passes that holds any pixel, or for the whole image.
std::uint64_t rows_bytes(const PngHeader& header) {
  auto pass_bytes = [&](std::uint64_t width, std::uint64_t height) -> std::uint64_t {
    if (width == 0 || height == 0) return 0;
    return ((width * static_cast<std::uint64_t>(header.samples * header.depth) + 7) / 8 + 1) * height;
  };
  if (!header.interlaced) return pass_bytes(header.width, header.height);
  constexpr int kStartX[] = {0, 4, 0, 2, 0, 1, 0};
  constexpr int kStartY[] = {0, 0, 4, 0, 2, 0, 1};
  constexpr int kStepX[] = {8, 8, 4, 4, 2, 2, 1};
  constexpr int kStepY[] = {8, 8, 8, 4, 4, 2, 2};
  std::uint64_t total = 0;
  for (int pass = 0; pass < 7; ++pass) {
    const std::uint64_t width = header.width > static_cast<std::uint32_t>(kStartX[pass])
                                    ? (header.width - kStartX[pass] + kStepX[pass] - 1) / kStepX[pass]
                                    : 0;
    const std::uint64_t height = header.height > static_cast<std::uint32_t>(kStartY[pass])
                                     ? (header.height - kStartY[pass] + kStepY[pass] - 1) / kStepY[pass]
                                     : 0;
    total += pass_bytes(width, height);
  }
  return total;
}

// Whether the compressed image data inflates into `limit` bytes.
bool inflates_within(const std::string& compressed, std::uint64_t limit, bool with_zlib_header) {
  if (limit > static_cast<std::uint64_t>(INT32_MAX) || compressed.size() > static_cast<std::size_t>(INT32_MAX))
    return false;
  std::vector<char> out(static_cast<std::size_t>(limit));
  const int written =
      with_zlib_header
          ? stbi_zlib_decode_buffer(out.data(), static_cast<int>(limit), compressed.data(),
                                    static_cast<int>(compressed.size()))
          : stbi_zlib_decode_noheader_buffer(out.data(), static_cast<int>(limit), compressed.data(),
                                             static_cast<int>(compressed.size()));
  return written >= 0;
}

}  // namespace

bool png_data_fits(std::string_view bytes) {
  if (!bytes.starts_with(kSignature)) return true;
  std::optional<PngHeader> header;
  bool apple = false;  // Apple's variant: raw deflate without the zlib header
  std::string compressed;
  std::size_t at = kSignature.size();
  // Each chunk: its length, its type, its data, and a checksum the decoder may
  // find missing at the very end.
  while (bytes.size() - at >= 8) {
    const std::uint32_t length = big_endian_32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    at += 8;
    if (length > bytes.size() - at) return false;
    const std::string_view data = bytes.substr(at, length);
    if (type == "IEND") break;
    if (type == "CgBI") apple = true;
    if (type == "IHDR" && !header) {
      header = read_header(data);
      if (!header) return true;
    }
    if (type == "IDAT") compressed.append(data);
    at += length;
    at += std::min<std::size_t>(4, bytes.size() - at);
  }
  if (!header || compressed.empty()) return true;
  return inflates_within(compressed, rows_bytes(*header) + kSlack, !apple);
}

}  // namespace vorin
