// Key management of the hybrid group: keys are made (a fresh exchange), asked for their
// encoded public key (the client share), and given a peer's share, which is checked first: a
// share of the wrong length or with an encapsulation key that fails its check is refused, and
// the TLS library answers the client with an illegal_parameter alert.

#include <openssl/core_names.h>
#include <openssl/params.h>

#include <algorithm>
#include <cstring>

#include "platform/tls/hybrid_provider_key.hpp"

namespace vorin {

namespace {

// Carries the selection from the start of a key generation to the generation itself; freed by
// gen_cleanup.
struct GenContext {
  int selection = 0;
};

HybridProviderKey* key_of(void* keydata) { return static_cast<HybridProviderKey*>(keydata); }

// Makes an empty key, with neither an exchange nor a peer share; set_params can then fill in the
// share.
void* key_new(void*) { return new HybridProviderKey(); }

// Deleting the key also destroys its exchange, whose destructor wipes the secrets.
void key_free(void* keydata) { delete key_of(keydata); }

// Tells whether the key holds every part asked for. A null key has nothing, while a selection
// naming neither half is met by any key.
int key_has(const void* keydata, int selection) {
  auto* key = static_cast<const HybridProviderKey*>(keydata);
  if (key == nullptr) return 0;
  bool ok = true;
  if (selection & OSSL_KEYMGMT_SELECT_PRIVATE_KEY) ok = ok && key->own != nullptr;
  // An own exchange includes its public share, so it counts here as well; a key with just a peer
  // share has a public half and no private one.
  if (selection & OSSL_KEYMGMT_SELECT_PUBLIC_KEY) ok = ok && (key->own != nullptr || key->peer_share.has_value());
  return ok ? 1 : 0;
}

void* gen_init(void*, int selection, const OSSL_PARAM[]) { return new GenContext{selection}; }

// The group name is the only setting, and it can only name this group.
int gen_set_params(void*, const OSSL_PARAM params[]) {
  const OSSL_PARAM* p = OSSL_PARAM_locate_const(params, OSSL_PKEY_PARAM_GROUP_NAME);
  // Leaving the group name out is fine, as there is no other group to choose.
  if (p == nullptr) return 1;
  const char* name = nullptr;
  return OSSL_PARAM_get_utf8_string_ptr(p, &name) && std::strcmp(name, X25519MlKem768::name) == 0 ? 1 : 0;
}

// The table is static because the library reads it after the call returns; the null data and zero
// size only describe the parameter's name and type.
const OSSL_PARAM* gen_settable_params(void*, void*) {
  static const OSSL_PARAM settable[] = {OSSL_PARAM_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, nullptr, 0), OSSL_PARAM_END};
  return settable;
}

void* gen(void* genctx, OSSL_CALLBACK*, void*) {
  auto key = std::make_unique<HybridProviderKey>();
  // The key pair mask joins the private and public bits, so either one starts an exchange. Without
  // them the key comes back empty, which still serves to receive a peer's share.
  if (static_cast<GenContext*>(genctx)->selection & OSSL_KEYMGMT_SELECT_KEYPAIR) {
    auto started = hybrid_kx_start();
    // A failed start returns null, and the unique_ptr frees the unfinished key.
    if (!started) return nullptr;
    key->own = std::move(started).value();
  }
  // Ownership passes to the library here, which gives the key back through key_free.
  return key.release();
}

void gen_cleanup(void* genctx) { delete static_cast<GenContext*>(genctx); }

// Answers only the parameters present in the request; one that cannot be stored fails the call,
// even if earlier ones were already filled in.
int get_params(void* keydata, OSSL_PARAM params[]) {
  HybridProviderKey* key = key_of(keydata);
  OSSL_PARAM* p = OSSL_PARAM_locate(params, OSSL_PKEY_PARAM_SECURITY_BITS);
  if (p != nullptr && !OSSL_PARAM_set_int(p, X25519MlKem768::security_bits)) return 0;
  p = OSSL_PARAM_locate(params, OSSL_PKEY_PARAM_BITS);
  // The size in bits of the client share: 8 * 1,216 = 9,728.
  if (p != nullptr && !OSSL_PARAM_set_int(p, 8 * kHybridClientShareSize)) return 0;
  p = OSSL_PARAM_locate(params, OSSL_PKEY_PARAM_MAX_SIZE);
  // The 1,120 bytes of the server share, the longest output of the KEM; the secret has 64.
  if (p != nullptr && !OSSL_PARAM_set_int(p, kHybridServerShareSize)) return 0;
  p = OSSL_PARAM_locate(params, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY);
  if (p != nullptr) {
    // The key's own share comes first, then a peer's; an empty key has no public key to give, and
    // the request fails.
    const std::uint8_t* share = key->own ? key->own->key_share.data()
                                : key->peer_share ? key->peer_share->data() : nullptr;
    if (share == nullptr || !OSSL_PARAM_set_octet_string(p, share, kHybridClientShareSize)) return 0;
  }
  return 1;
}

const OSSL_PARAM* gettable_params(void*) {
  static const OSSL_PARAM gettable[] = {OSSL_PARAM_int(OSSL_PKEY_PARAM_SECURITY_BITS, nullptr),
                                        OSSL_PARAM_int(OSSL_PKEY_PARAM_BITS, nullptr),
                                        OSSL_PARAM_int(OSSL_PKEY_PARAM_MAX_SIZE, nullptr),
                                        OSSL_PARAM_octet_string(OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, nullptr, 0),
                                        OSSL_PARAM_END};
  return gettable;
}

// Takes a peer's encoded share. A call without that parameter succeeds and changes nothing.
int set_params(void* keydata, const OSSL_PARAM params[]) {
  const OSSL_PARAM* p = OSSL_PARAM_locate_const(params, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY);
  if (p == nullptr) return 1;
  const void* data = nullptr;
  std::size_t length = 0;
  // This borrows the caller's bytes without copying them, so they are copied into the key below
  // before the call ends.
  if (!OSSL_PARAM_get_octet_string_ptr(p, &data, &length)) return 0;
  std::span<const std::uint8_t> share(static_cast<const std::uint8_t*>(data), length);
  // Checked before the key is touched, so a refused share leaves an earlier one in place. It also
  // guarantees the 1,216 bytes that the array filled below has room for.
  if (!hybrid_client_share_valid(share)) return 0;
  // Replaces an older share, if there is one; the key's own exchange is not affected.
  auto& kept = key_of(keydata)->peer_share.emplace();
  std::copy(share.begin(), share.end(), kept.begin());
  return 1;
}

// Names the one parameter set_params acts on; the two need to stay in step.
const OSSL_PARAM* settable_params(void*) {
  static const OSSL_PARAM settable[] = {OSSL_PARAM_octet_string(OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY, nullptr, 0),
                                        OSSL_PARAM_END};
  return settable;
}

}  // namespace

// Ties each function to the number the library looks it up by. The cast in provider_entry drops
// the signature, so the compiler cannot notice a function that doesn't match its number; the zero
// row ends the table.
const OSSL_DISPATCH kHybridKeymgmtFunctions[] = {
    {OSSL_FUNC_KEYMGMT_NEW, provider_entry(&key_new)},
    {OSSL_FUNC_KEYMGMT_FREE, provider_entry(&key_free)},
    {OSSL_FUNC_KEYMGMT_HAS, provider_entry(&key_has)},
    {OSSL_FUNC_KEYMGMT_GEN_INIT, provider_entry(&gen_init)},
    {OSSL_FUNC_KEYMGMT_GEN_SET_PARAMS, provider_entry(&gen_set_params)},
    {OSSL_FUNC_KEYMGMT_GEN_SETTABLE_PARAMS, provider_entry(&gen_settable_params)},
    {OSSL_FUNC_KEYMGMT_GEN, provider_entry(&gen)},
    {OSSL_FUNC_KEYMGMT_GEN_CLEANUP, provider_entry(&gen_cleanup)},
    {OSSL_FUNC_KEYMGMT_GET_PARAMS, provider_entry(&get_params)},
    {OSSL_FUNC_KEYMGMT_GETTABLE_PARAMS, provider_entry(&gettable_params)},
    {OSSL_FUNC_KEYMGMT_SET_PARAMS, provider_entry(&set_params)},
    {OSSL_FUNC_KEYMGMT_SETTABLE_PARAMS, provider_entry(&settable_params)},
    {0, nullptr},
};

}  // namespace vorin
