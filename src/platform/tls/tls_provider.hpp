#pragma once
// The process-wide TLS crypto provider. Every HTTPS client of the program is built after
// `ensure_tls_provider` has run, so that its connections offer the key exchanges named by
// `tls_key_exchange_groups`, the preferred first.

#include <string_view>

namespace vorin {

// Installs the provider the first time it is called, from any thread; callers that arrive
// meanwhile wait until it is installed. Later calls return at once. Nothing is reported.
void ensure_tls_provider();

// The key exchange groups a client offers, in order of preference, as the TLS library's
// group list ("A:B:C").
std::string_view tls_key_exchange_groups();

}  // namespace vorin
