// Picture checks and decoding on arbitrary bytes: nothing may crash or take
// memory beyond the limits, a decoded picture has the size its header gave,
// and a prepared picture names its file after the bytes handed in.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/assets/asset_prepare.hpp"
#include "core/values/content_hash.hpp"
#include "platform/picture/picture_decode.hpp"
#include "platform/picture/picture_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Small limits keep each run quick; the checks are the same.
  constexpr std::uint64_t kFuzzPixels = 1u << 16;
  if (const auto header = image_dimensions(bytes)) {
    if (const auto picture = decode_picture(bytes, header->format, kFuzzPixels)) {
      if (picture->width != header->width || picture->height != header->height) __builtin_trap();
      if (picture->pixels.size() != std::size_t{picture->width} * picture->height * 4) __builtin_trap();
    }
    if (std::uint64_t{header->width} * header->height > kFuzzPixels) return 0;
  }
  auto prepared = prepare_asset_bytes("fuzz.png", bytes);
  if (prepared.ok()) {
    if (prepared->file_name.find(content_hash(bytes).substr(0, 12)) == std::string::npos) __builtin_trap();
    if (!image_dimensions(prepared->bytes)) __builtin_trap();
  } else if (prepared.error().kind() != ErrorKind::Invalid) {
    __builtin_trap();
  }
  return 0;
}
