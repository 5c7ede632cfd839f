#include "platform/picture/png_chunks_check.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vorin {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t big_endian_32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

bool png_chunks_fit(std::string_view bytes) {
  if (!bytes.starts_with(kSignature)) return true;
  std::size_t at = kSignature.size();
  // Each chunk: its length, its type, its data, and a checksum the decoder may
  // find missing at the very end.
  while (bytes.size() - at >= 8) {
    const std::uint32_t length = big_endian_32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    at += 8;
    if (length > bytes.size() - at) return false;
    if (type == "IEND") return true;
    at += length;
    at += std::min<std::size_t>(4, bytes.size() - at);
  }
  return true;
}

}  // namespace vorin
