#pragma once
// X25519 (RFC 7748) through the TLS library's standard provider: a fresh key pair, its public
// bytes, and the shared secret with a peer's public bytes (an all-zero secret is refused).

#include <cstdint>
#include <memory>
#include <span>

#include <openssl/evp.h>

namespace vorin {

inline constexpr std::size_t kX25519Size = 32;

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PkeyHandle = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Null when the library cannot make a key.
PkeyHandle x25519_new_key();
bool x25519_public_bytes(EVP_PKEY* key, std::span<std::uint8_t, kX25519Size> out);
bool x25519_shared_secret(EVP_PKEY* own, std::span<const std::uint8_t> peer_public,
                          std::span<std::uint8_t, kX25519Size> secret);

}  // namespace vorin
