#include "platform/tls/tls_provider.hpp"

#include <mutex>

#include <openssl/provider.h>

namespace vorin {

void ensure_tls_provider() {
  static std::once_flag once;
  std::call_once(once, [] { OSSL_PROVIDER_load(nullptr, "default"); });
}

std::string_view tls_key_exchange_groups() { return "X25519:P-256:P-384"; }

}  // namespace vorin
