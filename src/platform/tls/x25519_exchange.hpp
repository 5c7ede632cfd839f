#pragma once
// X25519 (RFC 7748) on raw bytes: a fresh key pair, and the shared secret with a peer's public
// bytes (an all-zero secret, from a peer's point of small order, is refused). The arithmetic
// is libsodium's constant-time ladder: a handshake's key exchange then costs no TLS library
// objects, fetches or locks.

#include <array>
#include <cstdint>
#include <span>

namespace vorin {

inline constexpr std::size_t kX25519Size = 32;

// A key pair; the secret is wiped when the key goes, or by `wipe`.
struct X25519Key {
  X25519Key() = default;
  X25519Key(const X25519Key&) = delete;
  X25519Key& operator=(const X25519Key&) = delete;
  ~X25519Key();
  void wipe();

  std::array<std::uint8_t, kX25519Size> secret{};
  std::array<std::uint8_t, kX25519Size> public_key{};
};

// A fresh key from the TLS library's private random source; false when it fails.
bool x25519_new_key(X25519Key& key);
// The key of a given secret (RFC 7748 clamps it).
void x25519_key_from_secret(X25519Key& key, std::span<const std::uint8_t, kX25519Size> secret);
bool x25519_shared_secret(const X25519Key& own, std::span<const std::uint8_t> peer_public,
                          std::span<std::uint8_t, kX25519Size> secret);

}  // namespace vorin
