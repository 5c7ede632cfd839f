#pragma once
// The process-wide TLS crypto provider. Every HTTPS client of the program is built after
// `ensure_tls_provider` has run, so that its connections offer the key exchanges named by
// `tls_key_exchange_groups`, the preferred first: the hybrid post-quantum X25519MLKEM768,
// then X25519, P-256 and P-384.

#include <string_view>

#include <openssl/provider.h>

namespace vorin {

// Installs the provider the first time it is called, from any thread; callers that arrive
// meanwhile wait until it is installed. Later calls return at once. Nothing is reported.
void ensure_tls_provider();

// Loads the TLS library's standard provider and ours (the hybrid group) into the library's
// default context. Only `ensure_tls_provider` calls it, once.
OSSL_PROVIDER* build_tls_provider();

// How often `build_tls_provider` has run in this process (one, once anything has called
// `ensure_tls_provider`).
int tls_provider_build_count();

// The key exchange groups a client offers, in order of preference, as the TLS library's
// group list ("A:B:C").
std::string_view tls_key_exchange_groups();

}  // namespace vorin
