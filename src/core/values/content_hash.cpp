#include "core/values/content_hash.hpp"

#include "platform/blake3/blake3.hpp"

namespace vorin {

std::string content_hash(std::string_view bytes) { return blake3_hex(bytes); }

}  // namespace vorin
