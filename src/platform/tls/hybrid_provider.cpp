/*
 * Describes the hybrid group to OpenSSL through static tables. Loading the provider hands over its
 * two entry points: one gives the algorithm tables for key management and KEM, the other reports
 * the TLS group. The group's parameters carry the same algorithm name as those tables, which is
 * how the library gets from the negotiated group to its implementation. The tables live as long as
 * the program, so nothing is allocated or freed here.
 */
#include "platform/tls/hybrid_provider.hpp"

#include <cstring>

#include <openssl/core_names.h>
#include <openssl/params.h>
#include <openssl/prov_ssl.h>

#include "platform/tls/hybrid_provider_key.hpp"

namespace vorin {

namespace {

// Each row holds the algorithm's name, the property a fetch can select it by, its functions and a
// description; the empty row ends the table.
const OSSL_ALGORITHM kKeymgmt[] = {
    {X25519MlKem768::name, "provider=vorin-hybrid-kx", kHybridKeymgmtFunctions, X25519MlKem768::text_form},
    {nullptr, nullptr, nullptr, nullptr},
};

const OSSL_ALGORITHM kKem[] = {
    {X25519MlKem768::name, "provider=vorin-hybrid-kx", kHybridKemFunctions, X25519MlKem768::text_form},
    {nullptr, nullptr, nullptr, nullptr},
};

// Clearing `no_cache` lets the library remember the answer, which is fine because the tables don't
// change. A null result means that the operation is not offered here.
const OSSL_ALGORITHM* query_operation(void*, int operation, int* no_cache) {
  *no_cache = 0;
  switch (operation) {
    case OSSL_OP_KEYMGMT:
      return kKeymgmt;
    case OSSL_OP_KEM:
      return kKem;
    default:
      return nullptr;
  }
}

// The group as the TLS library reads it: usable from TLS 1.3 on (no upper bound), never in
// DTLS, a KEM.
unsigned int group_code = X25519MlKem768::code;
// The parameter table below stores the addresses of these variables, so they need static storage.
unsigned int group_security_bits = X25519MlKem768::security_bits;
int group_min_tls = TLS1_3_VERSION;
int group_max_tls = 0;
int group_no_dtls = -1;
unsigned int group_is_kem = 1;

// OSSL_PARAM holds its data as a non-const pointer, hence the casts on the names; the table only
// describes values to be read.
const OSSL_PARAM kGroupParams[] = {
    OSSL_PARAM_utf8_string(OSSL_CAPABILITY_TLS_GROUP_NAME, const_cast<char*>(X25519MlKem768::name),
                           std::char_traits<char>::length(X25519MlKem768::name)),
    OSSL_PARAM_utf8_string(OSSL_CAPABILITY_TLS_GROUP_NAME_INTERNAL, const_cast<char*>(X25519MlKem768::name),
                           std::char_traits<char>::length(X25519MlKem768::name)),
    OSSL_PARAM_utf8_string(OSSL_CAPABILITY_TLS_GROUP_ALG, const_cast<char*>(X25519MlKem768::name),
                           std::char_traits<char>::length(X25519MlKem768::name)),
    OSSL_PARAM_uint(OSSL_CAPABILITY_TLS_GROUP_ID, &group_code),
    OSSL_PARAM_uint(OSSL_CAPABILITY_TLS_GROUP_SECURITY_BITS, &group_security_bits),
    OSSL_PARAM_int(OSSL_CAPABILITY_TLS_GROUP_MIN_TLS, &group_min_tls),
    OSSL_PARAM_int(OSSL_CAPABILITY_TLS_GROUP_MAX_TLS, &group_max_tls),
    OSSL_PARAM_int(OSSL_CAPABILITY_TLS_GROUP_MIN_DTLS, &group_no_dtls),
    OSSL_PARAM_int(OSSL_CAPABILITY_TLS_GROUP_MAX_DTLS, &group_no_dtls),
    OSSL_PARAM_uint(OSSL_CAPABILITY_TLS_GROUP_IS_KEM, &group_is_kem),
    OSSL_PARAM_END,
};

// The library passes a callback to be run once per group; there is one group, so its result is
// also the answer. Other capabilities report 0 without a call.
int get_capabilities(void*, const char* capability, OSSL_CALLBACK* callback, void* argument) {
  if (std::strcmp(capability, "TLS-GROUP") != 0) return 0;
  return callback(kGroupParams, argument);
}

const OSSL_DISPATCH kProviderFunctions[] = {
    {OSSL_FUNC_PROVIDER_QUERY_OPERATION, provider_entry(&query_operation)},
    {OSSL_FUNC_PROVIDER_GET_CAPABILITIES, provider_entry(&get_capabilities)},
    {0, nullptr},
};

}  // namespace

// Returning 1 reports success; neither the core handle nor the core's own functions are needed, so
// both go unnamed.
int hybrid_provider_init(const OSSL_CORE_HANDLE*, const OSSL_DISPATCH*, const OSSL_DISPATCH** out,
                         void** provider_context) {
  *out = kProviderFunctions;
  // The provider keeps no state; the context only has to be there.
  static int context = 0;
  *provider_context = &context;
  return 1;
}

}  // namespace vorin
