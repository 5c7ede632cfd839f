#include "platform/encoding/base64.hpp"

#include <sodium.h>

namespace vorin {

namespace {

std::string encode(std::string_view bytes, int variant) {
  const std::size_t room = sodium_base64_encoded_len(bytes.size(), variant);
  std::string out(room, '\0');
  sodium_bin2base64(out.data(), room, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), variant);
  out.resize(room - 1);  // the terminating NUL
  return out;
}

}  // namespace

std::string base64_encode(std::string_view bytes) { return encode(bytes, sodium_base64_VARIANT_ORIGINAL); }

std::string base64url_encode(std::string_view bytes) {
  return encode(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

std::optional<std::string> base64url_decode(std::string_view text) {
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace vorin
