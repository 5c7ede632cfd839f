#include "platform/tls/x25519_exchange.hpp"

#include <algorithm>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sodium.h>

namespace vorin {

namespace {

// libsodium picks its fastest ladder for this processor when started; started once.
void ensure_sodium_started() {
  static const bool started = sodium_init() >= 0;
  (void)started;
}

}  // namespace

X25519Key::~X25519Key() { wipe(); }

void X25519Key::wipe() { OPENSSL_cleanse(secret.data(), secret.size()); }

void x25519_key_from_secret(X25519Key& key, std::span<const std::uint8_t, kX25519Size> secret) {
  ensure_sodium_started();
  std::copy(secret.begin(), secret.end(), key.secret.begin());
  crypto_scalarmult_curve25519_base(key.public_key.data(), key.secret.data());
}

bool x25519_new_key(X25519Key& key) {
  ensure_sodium_started();
  if (RAND_priv_bytes(key.secret.data(), static_cast<int>(key.secret.size())) != 1) return false;
  crypto_scalarmult_curve25519_base(key.public_key.data(), key.secret.data());
  return true;
}

bool x25519_shared_secret(const X25519Key& own, std::span<const std::uint8_t> peer_public,
                          std::span<std::uint8_t, kX25519Size> secret) {
  if (peer_public.size() != kX25519Size) return false;
  ensure_sodium_started();
  // Non-zero when the secret is all zeros, which libsodium checks in constant time.
  if (crypto_scalarmult_curve25519(secret.data(), own.secret.data(), peer_public.data()) != 0) {
    OPENSSL_cleanse(secret.data(), secret.size());
    return false;
  }
  return true;
}

}  // namespace vorin
