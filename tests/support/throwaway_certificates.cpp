/*
 * Makes a small chain of trust in memory with OpenSSL: a self-signed CA and a server certificate
 * signed by it. make_cert builds both kinds, depending on whether an issuer is given. The
 * constructor keeps the server key, both certificates and the CA as PEM text, and the destructor
 * frees the OpenSSL objects. The CA key is freed once it has signed, so an object cannot issue
 * further certificates.
 */
#include "support/throwaway_certificates.hpp"

#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace vorin::test {

namespace {

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context gives the extension code both certificates: "hash" needs the subject's key and
  // "keyid" the issuer's identifier.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) throw std::runtime_error("certificate extension");
  // X509_add_ext stores a copy, so ext is still freed here; -1 appends it at the end.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

X509* make_cert(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key, long serial) {
  X509* cert = X509_new();
  // Versions are encoded from zero, so 2 means X.509 version 3, the one that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Valid from an hour ago to a day ahead, counted in seconds.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  // The key must be in place before the extensions, because "hash" is computed from it.
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer != nullptr ? issuer : cert;
  if (issuer == nullptr) {
    add_extension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    add_extension(cert, signer, NID_subject_key_identifier, "hash");
  } else {
    add_extension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(cert, signer, NID_ext_key_usage, "serverAuth");
    // Clients that check the host compare it with these entries, so the server must be addressed
    // by one of them.
    add_extension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost,DNS:provider.test");
    add_extension(cert, signer, NID_authority_key_identifier, "keyid");
  }
  // Signing comes last because the signature covers everything set above; without an issuer key
  // the certificate signs itself.
  if (X509_sign(cert, issuer_key != nullptr ? issuer_key : key, EVP_sha256()) == 0)
    throw std::runtime_error("certificate signature");
  return cert;
}

}  // namespace

ThrowawayCertificates::ThrowawayCertificates() {
  EVP_PKEY* ca_key = EVP_EC_gen("P-256");
  X509* ca = make_cert(ca_key, "vorin test CA", nullptr, nullptr, 1);
  server_key = EVP_EC_gen("P-256");
  server_cert = make_cert(server_key, "127.0.0.1", ca, ca_key, 2);
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, ca);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  // data points into the BIO's own memory, so the text is copied before BIO_free.
  ca_pem.assign(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  ca_cert = ca;
  EVP_PKEY_free(ca_key);
}

ThrowawayCertificates::~ThrowawayCertificates() {
  X509_free(server_cert);
  X509_free(ca_cert);
  EVP_PKEY_free(server_key);
}

}  // namespace vorin::test
