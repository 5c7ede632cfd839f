/*
 * Runs both halves of the hybrid exchange for each side and joins their results at fixed offsets.
 * The client starts an exchange, sends its key share and later completes the same object with the
 * server's answer; the server does its whole part in one call and keeps no exchange. In both
 * completions the X25519 secret is computed first, and the output secret is written only once that
 * has succeeded. Intermediate secrets live in buffers that wipe themselves on every return path.
 */
#include "platform/tls/hybrid_key_exchange.hpp"

#include <algorithm>

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace vorin {

namespace {

// Secrets on the stack, wiped when they go.
template <std::size_t N>
struct WipedBytes {
  std::array<std::uint8_t, N> bytes{};
  // OPENSSL_cleanse is used because a plain memset of memory about to go out of scope may be
  // optimised away.
  ~WipedBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

bool draw_random(std::span<std::uint8_t> out) { return RAND_priv_bytes(out.data(), static_cast<int>(out.size())) == 1; }

}  // namespace

// Covers an exchange dropped before completion; after a completion the key has already been wiped
// and this does no harm.
HybridKeyExchange::~HybridKeyExchange() { OPENSSL_cleanse(decapsulation_key.data(), decapsulation_key.size()); }

Result<std::unique_ptr<HybridKeyExchange>, KeyExchangeError> hybrid_kx_start() {
  auto exchange = std::make_unique<HybridKeyExchange>();
  if (!x25519_new_key(exchange->x25519)) return KeyExchangeError::random_failed;
  WipedBytes<kMlKemSeedSize> d, z;
  // Either draw failing ends the start; the half-made exchange is then destroyed, and nothing
  // reaches the caller.
  if (!draw_random(d.bytes) || !draw_random(z.bytes)) return KeyExchangeError::random_failed;
  auto share = std::span(exchange->key_share);
  ml_kem_keygen(d.bytes, z.bytes, share.first<kMlKemEncapsulationKeySize>(), exchange->decapsulation_key,
                &exchange->matrix);
  // Counted from the end, the X25519 key lands at byte 1,184, right behind the encapsulation key
  // written above.
  std::copy(exchange->x25519.public_key.begin(), exchange->x25519.public_key.end(), share.end() - kX25519Size);
  return exchange;
}

Result<void, KeyExchangeError> hybrid_kx_complete(HybridKeyExchange& exchange, std::span<const std::uint8_t> server_share,
                                                  std::span<std::uint8_t, kHybridSecretSize> secret) {
  // The length check must come before the fixed-size split below. A share of the wrong length
  // leaves the exchange unused, so it can still be completed with a proper one.
  if (server_share.size() != kHybridServerShareSize || exchange.completed) return KeyExchangeError::invalid_key_share;
  // Set before the first step that can fail, so a failed attempt uses the exchange up just as a
  // successful one does.
  exchange.completed = true;
  WipedBytes<kX25519Size> x25519_secret;
  bool x25519_ok = x25519_shared_secret(exchange.x25519, server_share.subspan(kMlKemCiphertextSize),
                                        x25519_secret.bytes);
  // The private key is wiped before the result is looked at, so success and failure both leave
  // none behind.
  exchange.x25519.wipe();
  if (!x25519_ok) {
    // The exchange can no longer complete, so the ML-KEM key goes now instead of waiting for the
    // destructor.
    OPENSSL_cleanse(exchange.decapsulation_key.data(), exchange.decapsulation_key.size());
    return KeyExchangeError::x25519_failed;
  }
  ml_kem_decapsulate(exchange.decapsulation_key, server_share.first<kMlKemCiphertextSize>(),
                     secret.first<kMlKemSecretSize>(), &exchange.matrix);
  OPENSSL_cleanse(exchange.decapsulation_key.data(), exchange.decapsulation_key.size());
  std::copy(x25519_secret.bytes.begin(), x25519_secret.bytes.end(), secret.begin() + kMlKemSecretSize);
  return {};
}

bool hybrid_client_share_valid(std::span<const std::uint8_t> client_share) {
  return client_share.size() == kHybridClientShareSize &&
         ml_kem_encapsulation_key_valid(client_share.first(kMlKemEncapsulationKeySize));
}

Result<void, KeyExchangeError> hybrid_kx_start_and_complete(std::span<const std::uint8_t> client_share,
                                                            std::span<std::uint8_t, kHybridServerShareSize> server_share,
                                                            std::span<std::uint8_t, kHybridSecretSize> secret) {
  // Besides refusing bad keys, this fixes the length at 1,216 bytes, which the offsets and the
  // fixed-size span below rely on.
  if (!hybrid_client_share_valid(client_share)) return KeyExchangeError::invalid_key_share;
  X25519Key own;
  if (!x25519_new_key(own)) return KeyExchangeError::random_failed;
  // The server share is filled in from here on, before later steps that may fail, so its contents
  // count only when the call succeeds.
  std::copy(own.public_key.begin(), own.public_key.end(), server_share.end() - kX25519Size);
  WipedBytes<kX25519Size> x25519_secret;
  if (!x25519_shared_secret(own, client_share.subspan(kMlKemEncapsulationKeySize), x25519_secret.bytes))
    return KeyExchangeError::x25519_failed;
  // The random input of the encapsulation, drawn anew for each call.
  WipedBytes<kMlKemSeedSize> m;
  if (!draw_random(m.bytes)) return KeyExchangeError::random_failed;
  std::span<const std::uint8_t, kMlKemEncapsulationKeySize> ek(client_share.data(), kMlKemEncapsulationKeySize);
  ml_kem_encapsulate(ek, m.bytes, server_share.first<kMlKemCiphertextSize>(), secret.first<kMlKemSecretSize>());
  std::copy(x25519_secret.bytes.begin(), x25519_secret.bytes.end(), secret.begin() + kMlKemSecretSize);
  return {};
}

}  // namespace vorin
