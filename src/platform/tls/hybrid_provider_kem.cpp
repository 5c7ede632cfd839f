// The KEM of the hybrid group. The server encapsulates to the client's share (its key holds
// that share); the client decapsulates the server's share with its own exchange, after
// checking the share's length. Both give the 64-byte secret.

#include <openssl/core_names.h>
#include <openssl/err.h>

#include "platform/tls/hybrid_provider_key.hpp"

namespace vorin {

namespace {

struct KemContext {
  HybridProviderKey* key = nullptr;
};

KemContext* context_of(void* ctx) { return static_cast<KemContext*>(ctx); }

void* kem_new(void*) { return new KemContext(); }

void kem_free(void* ctx) { delete context_of(ctx); }

int kem_init(void* ctx, void* keydata, const OSSL_PARAM[]) {
  context_of(ctx)->key = static_cast<HybridProviderKey*>(keydata);
  return 1;
}

int encapsulate(void* ctx, unsigned char* out, std::size_t* out_length, unsigned char* secret,
                std::size_t* secret_length) {
  HybridProviderKey* key = context_of(ctx)->key;
  if (key == nullptr || !key->peer_share) return 0;
  if (out == nullptr || secret == nullptr) {
    if (out_length != nullptr) *out_length = kHybridServerShareSize;
    if (secret_length != nullptr) *secret_length = kHybridSecretSize;
    return 1;
  }
  if (out_length == nullptr || secret_length == nullptr || *out_length < kHybridServerShareSize ||
      *secret_length < kHybridSecretSize)
    return 0;
  auto done = hybrid_kx_start_and_complete(*key->peer_share, std::span<std::uint8_t, kHybridServerShareSize>(out, kHybridServerShareSize),
                                           std::span<std::uint8_t, kHybridSecretSize>(secret, kHybridSecretSize));
  if (!done) return 0;
  *out_length = kHybridServerShareSize;
  *secret_length = kHybridSecretSize;
  return 1;
}

int decapsulate(void* ctx, unsigned char* out, std::size_t* out_length, const unsigned char* in,
                std::size_t in_length) {
  HybridProviderKey* key = context_of(ctx)->key;
  if (key == nullptr || !key->own || out_length == nullptr) return 0;
  // The share's length is checked before any key is used, also when only the size is asked.
  if (in_length != kHybridServerShareSize) {
    ERR_raise_data(ERR_LIB_PROV, ERR_R_PASSED_INVALID_ARGUMENT, "the server's key share is %zu bytes, not %zu",
                   in_length, kHybridServerShareSize);
    return 0;
  }
  if (out == nullptr) {
    *out_length = kHybridSecretSize;
    return 1;
  }
  if (*out_length < kHybridSecretSize) return 0;
  auto done = hybrid_kx_complete(*key->own, std::span<const std::uint8_t>(in, in_length),
                                 std::span<std::uint8_t, kHybridSecretSize>(out, kHybridSecretSize));
  if (!done) return 0;
  *out_length = kHybridSecretSize;
  return 1;
}

}  // namespace

const OSSL_DISPATCH kHybridKemFunctions[] = {
    {OSSL_FUNC_KEM_NEWCTX, provider_entry(&kem_new)},
    {OSSL_FUNC_KEM_FREECTX, provider_entry(&kem_free)},
    {OSSL_FUNC_KEM_ENCAPSULATE_INIT, provider_entry(&kem_init)},
    {OSSL_FUNC_KEM_ENCAPSULATE, provider_entry(&encapsulate)},
    {OSSL_FUNC_KEM_DECAPSULATE_INIT, provider_entry(&kem_init)},
    {OSSL_FUNC_KEM_DECAPSULATE, provider_entry(&decapsulate)},
    {0, nullptr},
};

}  // namespace vorin
