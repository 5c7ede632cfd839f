#include "platform/encoding/base64.hpp"

#include <sodium.h>

namespace vorin {

std::string base64_encode(std::string_view bytes) {
  const std::size_t room = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::string out(room, '\0');
  sodium_bin2base64(out.data(), room, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(room - 1);  // the terminating NUL
  return out;
}

}  // namespace vorin
