/*
 * Generates an RSA key pair with OpenSSL and keeps it as plain strings: the public numbers as
 * big-endian bytes and the private key as PEM text. Signing parses that PEM again on each call, so
 * the record owns no OpenSSL handle and can be copied freely.
 */
#include "support/throwaway_rsa_key.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace vorin::test {
namespace {

// OpenSSL allocates the BIGNUM because `number` starts null, so it is freed here. The bytes carry
// no leading zeros: an exponent of 65537 gives the three bytes 01 00 01.
std::string bytes_of(const EVP_PKEY* key, const char* name) {
  BIGNUM* number = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &number) != 1) throw std::runtime_error("RSA parameter");
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
  BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(number);
  return bytes;
}

}  // namespace

ThrowawayRsaKey make_throwaway_rsa_key(unsigned bits) {
  EVP_PKEY* key = EVP_RSA_gen(bits);
  if (key == nullptr) throw std::runtime_error("RSA key generation");
  ThrowawayRsaKey made;
  made.modulus = bytes_of(key, OSSL_PKEY_PARAM_RSA_N);
  made.exponent = bytes_of(key, OSSL_PKEY_PARAM_RSA_E);
  BIO* pem = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(pem, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  const long size = BIO_get_mem_data(pem, &data);
  // The memory BIO still owns `data`, so the text is copied before BIO_free.
  made.private_pem.assign(data, static_cast<std::size_t>(size));
  BIO_free(pem);
  EVP_PKEY_free(key);
  return made;
}

std::string ThrowawayRsaKey::sign(std::string_view message) const {
  BIO* pem = BIO_new_mem_buf(private_pem.data(), static_cast<int>(private_pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(pem, nullptr, nullptr, nullptr);
  BIO_free(pem);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::size_t size = 0;
  std::string signature;
  // The first EVP_DigestSign has no output buffer and only reports the largest signature size; the
  // second one signs. If either call in this condition fails, the result is an empty string.
  if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
      EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(message.data()),
                     message.size()) == 1) {
    signature.resize(size);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(message.data()), message.size());
    signature.resize(size);
  }
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  return signature;
}

}  // namespace vorin::test
