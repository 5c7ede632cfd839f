/*
 * Builds an OpenSSL public key from raw modulus and exponent bytes and verifies a signature over
 * the message with it. The key is built afresh for each check and is refused if its size is out of
 * bounds. Every OpenSSL object is held by a smart pointer, so the early returns release what was
 * made so far. The outer function wraps all this so that each way out passes through the clearing
 * of the error queue.
 */
#include "platform/crypto/rsa_signature.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <openssl/err.h>

#include <memory>

namespace vorin {
namespace {

// Makes a C release function part of the deleter's type, so the pointers below stay as small as
// plain ones.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using BigNum = std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>>;
using ParamBuild = std::unique_ptr<OSSL_PARAM_BLD, Freer<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Freer<OSSL_PARAM, OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Freer<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Freer<EVP_MD_CTX, EVP_MD_CTX_free>>;

BigNum big_number(std::string_view bytes) {
  return BigNum(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                          nullptr));
}

Key public_key(std::string_view modulus, std::string_view exponent) {
  const BigNum n = big_number(modulus);
  const BigNum e = big_number(exponent);
  if (!n || !e) return nullptr;
  // Counts from the highest set bit, so leading zero bytes do not make a short modulus look
  // longer.
  const int bits = BN_num_bits(n.get());
  if (bits < rsa_modulus_bits_min || bits > rsa_modulus_bits_max || BN_is_zero(e.get())) return nullptr;
  const ParamBuild build(OSSL_PARAM_BLD_new());
  if (!build || OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1) {
    return nullptr;
  }
  // The builder refers to n and e until this call copies them, so both must live at least this
  // long.
  const Params params(OSSL_PARAM_BLD_to_param(build.get()));
  const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1) return nullptr;
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) return nullptr;
  // The raw pointer from OpenSSL belongs to the caller; wrapping it passes that ownership on.
  return Key(key);
}

bool signature_checks(std::string_view modulus, std::string_view exponent, std::string_view message,
                      std::string_view signature) {
  const Key key = public_key(modulus, exponent);
  if (!key) return false;
  const DigestContext context(EVP_MD_CTX_new());
  EVP_PKEY_CTX* key_context = nullptr;  // owned by the digest context
  if (!context || EVP_DigestVerifyInit(context.get(), &key_context, EVP_sha256(), nullptr, key.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(key_context, RSA_PKCS1_PADDING) != 1) {
    return false;
  }
  // The result is 1 for a match, 0 for a mismatch and may be negative for an error, so it is
  // compared with 1 and not taken as true or false.
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace

bool rs256_signature_valid(std::string_view modulus, std::string_view exponent, std::string_view message,
                           std::string_view signature) {
  const bool valid = signature_checks(modulus, exponent, message, signature);
  ERR_clear_error();  // a refusal leaves its reasons queued on this thread
  return valid;
}

}  // namespace vorin
