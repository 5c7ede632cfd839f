#include "platform/tls/x25519_exchange.hpp"

namespace vorin {

namespace {

// Ours is loaded beside the standard provider: X25519 always comes from the standard one.
constexpr const char* kStandardProvider = "provider=default";

struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};

}  // namespace

PkeyHandle x25519_new_key() { return PkeyHandle(EVP_PKEY_Q_keygen(nullptr, kStandardProvider, "X25519")); }

bool x25519_public_bytes(EVP_PKEY* key, std::span<std::uint8_t, kX25519Size> out) {
  std::size_t length = out.size();
  return EVP_PKEY_get_raw_public_key(key, out.data(), &length) == 1 && length == out.size();
}

bool x25519_shared_secret(EVP_PKEY* own, std::span<const std::uint8_t> peer_public,
                          std::span<std::uint8_t, kX25519Size> secret) {
  if (peer_public.size() != kX25519Size) return false;
  PkeyHandle peer(EVP_PKEY_new_raw_public_key_ex(nullptr, "X25519", kStandardProvider, peer_public.data(),
                                                 peer_public.size()));
  if (!peer) return false;
  std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, own, kStandardProvider));
  std::size_t length = secret.size();
  return ctx && EVP_PKEY_derive_init(ctx.get()) == 1 && EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) == 1 &&
         EVP_PKEY_derive(ctx.get(), secret.data(), &length) == 1 && length == secret.size();
}

}  // namespace vorin
