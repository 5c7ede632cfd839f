#pragma once
// The hybrid key exchange X25519MLKEM768: ML-KEM-768 and X25519 side by side, the ML-KEM part
// first in every share and in the secret.
//
//   client share  1,216 bytes: encapsulation key (1,184), X25519 public key (32)
//   server share  1,120 bytes: ciphertext (1,088), X25519 public key (32)
//   secret           64 bytes: ML-KEM secret (32), X25519 secret (32)

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/result.hpp"
#include "platform/tls/ml_kem.hpp"
#include "platform/tls/x25519_exchange.hpp"

namespace vorin {

inline constexpr std::size_t kHybridClientShareSize = kMlKemEncapsulationKeySize + kX25519Size;
inline constexpr std::size_t kHybridServerShareSize = kMlKemCiphertextSize + kX25519Size;
inline constexpr std::size_t kHybridSecretSize = kMlKemSecretSize + kX25519Size;

enum class KeyExchangeError {
  invalid_key_share,  // a share of the wrong length or a key that fails its check
  random_failed,      // the secure random source failed
  x25519_failed,      // the X25519 part failed (a key not made, or a secret refused)
};

// One client-side exchange: the share sent, the X25519 key pair and the ML-KEM
// decapsulation key. Completing it wipes the secrets; so does dropping it.
struct HybridKeyExchange {
  HybridKeyExchange() = default;
  HybridKeyExchange(const HybridKeyExchange&) = delete;
  HybridKeyExchange& operator=(const HybridKeyExchange&) = delete;
  ~HybridKeyExchange();

  std::array<std::uint8_t, kHybridClientShareSize> key_share{};
  X25519Key x25519;
  std::array<std::uint8_t, kMlKemDecapsulationKeySize> decapsulation_key{};
  // The key's public matrix, kept from key generation for the decapsulation.
  MlKemMatrix matrix;
  bool completed = false;
};

// Fresh keys: the X25519 pair first, then the ML-KEM seeds d and z from the library's
// private random source.
Result<std::unique_ptr<HybridKeyExchange>, KeyExchangeError> hybrid_kx_start();

// The client's completion with the server's share. An exchange completes once.
Result<void, KeyExchangeError> hybrid_kx_complete(HybridKeyExchange& exchange,
                                                  std::span<const std::uint8_t> server_share,
                                                  std::span<std::uint8_t, kHybridSecretSize> secret);

// The server's side: checks the client's share, answers with its own and the secret.
Result<void, KeyExchangeError> hybrid_kx_start_and_complete(
    std::span<const std::uint8_t> client_share, std::span<std::uint8_t, kHybridServerShareSize> server_share,
    std::span<std::uint8_t, kHybridSecretSize> secret);

// A client share a server may take: the right length and an encapsulation key that passes
// its check.
bool hybrid_client_share_valid(std::span<const std::uint8_t> client_share);

}  // namespace vorin
