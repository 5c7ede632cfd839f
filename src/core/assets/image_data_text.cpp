#include "core/assets/image_data_text.hpp"

#include <sodium.h>

#include "core/assets/picture_refusal.hpp"
#include "platform/unicode/trim.hpp"

namespace vorin {

Result<std::string> decode_image_data(std::string_view text) {
  std::string_view payload = trim_white_space(text);
  if (payload.starts_with("data:")) {
    payload.remove_prefix(5);
    const std::size_t marker = payload.find("base64,");
    if (marker != std::string_view::npos) payload.remove_prefix(marker + 7);
  }
  if (payload.size() % 4 != 0) return picture_refusal_error(PictureRefusal::NotBase64);
  std::string bytes(payload.size() / 4 * 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), payload.data(),
                        payload.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != payload.data() + payload.size())
    return picture_refusal_error(PictureRefusal::NotBase64);
  bytes.resize(length);
  return bytes;
}

}  // namespace vorin
