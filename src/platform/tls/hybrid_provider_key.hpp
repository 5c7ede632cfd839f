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

inline constexpr const char* kHybridGroupName = "X25519MLKEM768";
inline constexpr unsigned kHybridGroupCode = 0x11EC;
inline constexpr unsigned kHybridGroupSecurityBits = 192;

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
