#pragma once
// The key object of the hybrid group inside the TLS library, and the dispatch tables of its
// key management and of its KEM. A client's key is made by key generation and holds a whole
// exchange; a server's key holds the share a client sent, set (and checked) as its encoded
// public key.

#include <memory>
#include <optional>

#include <openssl/core_dispatch.h>

#include "platform/tls/hybrid_key_exchange.hpp"

namespace vorin {

// The key-exchange group as the TLS library is told of it: usable in TLS 1.3 only, never in
// DTLS, no finite-field parameters, not FIPS-approved.
struct X25519MlKem768 {
  static constexpr const char* name = "X25519MLKEM768";
  static constexpr unsigned code = 0x11EC;
  static constexpr unsigned security_bits = 192;
  // For logs and debugging.
  static constexpr const char* text_form = "X25519MlKem768";
};

struct HybridProviderKey {
  std::unique_ptr<HybridKeyExchange> own;
  std::optional<std::array<std::uint8_t, kHybridClientShareSize>> peer_share;
};

// A function as the TLS library's dispatch tables hold it.
template <class F>
void (*provider_entry(F* function))(void) {
  return reinterpret_cast<void (*)(void)>(function);
}

extern const OSSL_DISPATCH kHybridKeymgmtFunctions[];
extern const OSSL_DISPATCH kHybridKemFunctions[];

}  // namespace vorin
