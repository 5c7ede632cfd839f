/*
 * Hashes the whole input in one libsodium call and returns the raw binary digest, not hex text.
 */
#include "platform/crypto/sha256.hpp"

#include <sodium.h>

namespace vorin {

std::string sha256_digest(std::string_view bytes) {
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                     reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return digest;
}

}  // namespace vorin
