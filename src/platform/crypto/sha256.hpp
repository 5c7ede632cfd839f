#pragma once
// SHA-256 (through libsodium).

#include <string>
#include <string_view>

namespace vorin {

// The 32 bytes of the digest.
std::string sha256_digest(std::string_view bytes);

}  // namespace vorin
