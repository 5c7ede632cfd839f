#pragma once
// A throwaway certificate authority and a server certificate it signed, for 127.0.0.1,
// "localhost" and "provider.test" (a host reached only through a test's proxy), both with
// P-256 keys, valid from an hour ago for a day: for tests and
// benchmarks that run their own TLS servers.

#include <string>

#include <openssl/ssl.h>

namespace vorin::test {

struct ThrowawayCertificates {
  EVP_PKEY* server_key = nullptr;
  X509* server_cert = nullptr;
  // The authority's certificate, as PEM text.
  std::string ca_pem;
  // The same certificate, for a TLS library context that is to trust it.
  X509* ca_cert = nullptr;
  ThrowawayCertificates();
  ~ThrowawayCertificates();
  ThrowawayCertificates(const ThrowawayCertificates&) = delete;
  ThrowawayCertificates& operator=(const ThrowawayCertificates&) = delete;
};

}  // namespace vorin::test
