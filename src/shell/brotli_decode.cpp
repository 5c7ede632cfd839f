/*
 * Decodes into a buffer of exactly the expected size and accepts nothing but an exact fit.
 */
#include "shell/brotli_decode.hpp"

#include <brotli/decode.h>

namespace vorin {

std::optional<std::string> brotli_decompress(std::string_view compressed, std::size_t size) {
  std::string out(size, '\0');
  // Goes in as the room available and comes out as the bytes written; a stream shorter than `size`
  // decodes successfully, so the count is checked too.
  std::size_t produced = size;
  const auto result = BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const uint8_t*>(compressed.data()),
                                              &produced, reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || produced != size) return std::nullopt;
  return out;
}

}  // namespace vorin
