/*
 * Narrows a view past the white space and any data URL head, then decodes the rest in one go and
 * turns a failed decode into a refusal.
 */
#include "core/assets/image_data_text.hpp"

#include "core/assets/picture_refusal.hpp"
#include "platform/encoding/base64.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

Result<std::string> decode_image_data(std::string_view text) {
  std::string_view payload = trim_white_space(text);
  if (payload.starts_with("data:")) {
    payload.remove_prefix(5);
    const std::size_t marker = payload.find("base64,");
    // 7 is the length of "base64,", so "data:image/png;base64,AAAA" leaves "AAAA".
    if (marker != std::string_view::npos) payload.remove_prefix(marker + 7);
  }
  auto bytes = base64_decode(payload);
  if (!bytes) return picture_refusal_error(PictureRefusal::NotBase64);
  return std::move(*bytes);
}

}  // namespace vorin
