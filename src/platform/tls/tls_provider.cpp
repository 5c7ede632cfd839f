#include "platform/tls/tls_provider.hpp"

#include <mutex>

#include <openssl/provider.h>

#include "platform/tls/hybrid_provider.hpp"

namespace vorin {

namespace {

// What the first caller did, kept for the tests: how often the provider was built.
int provider_builds = 0;

}  // namespace

OSSL_PROVIDER* build_tls_provider() {
  ++provider_builds;
  // Loading any provider by hand stops the library from loading its standard one by itself:
  // the standard provider is loaded first, ours beside it. A refusal (the standard provider
  // already there, or ours) leaves what is installed as it is.
  OSSL_PROVIDER_load(nullptr, "default");
  OSSL_PROVIDER_add_builtin(nullptr, kHybridProviderName, &hybrid_provider_init);
  return OSSL_PROVIDER_load(nullptr, kHybridProviderName);
}

void ensure_tls_provider() {
  static std::once_flag once;
  std::call_once(once, [] { build_tls_provider(); });
}

int tls_provider_build_count() {
  ensure_tls_provider();
  return provider_builds;
}

std::string_view tls_key_exchange_groups() { return "X25519MLKEM768:X25519:P-256:P-384"; }

}  // namespace vorin
