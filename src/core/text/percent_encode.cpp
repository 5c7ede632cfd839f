/*
 * Works byte by byte, so a character of several UTF-8 bytes becomes several escapes.
 */
#include "core/text/percent_encode.hpp"

namespace vorin {

std::string percent_encode_component(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that the shift below cannot give a negative index.
    const auto byte = static_cast<unsigned char>(c);
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                      byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (kept) {
      out += c;
    } else {
      out += '%';
      // High four bits first: a space, 0x20, becomes "%20".
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace vorin
