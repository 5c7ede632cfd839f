#pragma once
// The provider that adds the hybrid key exchange group X25519MLKEM768 to the TLS library: its
// TLS group (code point 0x11EC, TLS 1.3 only, never DTLS, a KEM), its key management and its
// KEM. It sits beside the library's standard provider, which gives everything else
// (cipher suites, signatures, X25519, P-256, P-384, the random source).

#include <openssl/provider.h>

namespace vorin {

inline constexpr const char* kHybridProviderName = "vorin-hybrid-kx";

// The provider's entry, as the TLS library calls it when the provider is loaded.
int hybrid_provider_init(const OSSL_CORE_HANDLE* handle, const OSSL_DISPATCH* in, const OSSL_DISPATCH** out,
                         void** provider_context);

}  // namespace vorin
