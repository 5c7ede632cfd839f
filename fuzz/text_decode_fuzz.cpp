// Decoding arbitrary bytes in every encoding: nothing may crash and the text is always
// valid UTF-8. The first byte picks the encoding (or a label for the rest's first line).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/utf8.hpp"
#include "platform/encoding/encoding_labels.hpp"
#include "platform/encoding/text_encoding.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorin;
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr int kCount = static_cast<int>(TextEncoding::x_user_defined) + 1;
  auto encoding = static_cast<TextEncoding>(data[0] % kCount);
  if (data[0] >= 0xF0) {
    const std::size_t cut = bytes.find('\n');
    if (const auto named = encoding_for_label(bytes.substr(0, cut))) encoding = *named;
  }
  if (!is_valid_utf8(decode_text(bytes, encoding))) __builtin_trap();
  if (!is_valid_utf8(decode_text(bytes, encoding, false))) __builtin_trap();
  return 0;
}
