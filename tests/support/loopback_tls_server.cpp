#include "support/loopback_tls_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace vorin::test {

namespace {

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) throw std::runtime_error("certificate extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

X509* make_cert(EVP_PKEY* key, const char* common_name, X509* issuer, EVP_PKEY* issuer_key, long serial) {
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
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
    add_extension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    add_extension(cert, signer, NID_authority_key_identifier, "keyid");
  }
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
  ca_pem.assign(data, static_cast<std::size_t>(length));
  BIO_free(bio);
  X509_free(ca);
  EVP_PKEY_free(ca_key);
}

ThrowawayCertificates::~ThrowawayCertificates() {
  X509_free(server_cert);
  EVP_PKEY_free(server_key);
}

std::string negotiated_group_name(SSL* ssl) {
  int nid = SSL_get_negotiated_group(ssl);
  const char* name = SSL_group_to_name(ssl, nid);
  return name != nullptr ? name : "nid " + std::to_string(nid);
}

LoopbackTlsServer::LoopbackTlsServer(LoopbackTlsServerOptions options) {
  ThrowawayCertificates certs;
  ca_file_ = dir_ / "ca.pem";
  write_file(ca_file_, certs.ca_pem);
  ctx_ = SSL_CTX_new(TLS_server_method());
  SSL_CTX_set_max_proto_version(ctx_, options.max_version);
  if (!options.groups.empty() && SSL_CTX_set1_groups_list(ctx_, options.groups.c_str()) != 1)
    throw std::runtime_error("server groups " + options.groups);
  SSL_CTX_use_certificate(ctx_, certs.server_cert);
  SSL_CTX_use_PrivateKey(ctx_, certs.server_key);

  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener_, 16) != 0)
    throw std::runtime_error("listener");
  socklen_t length = sizeof(address);
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LoopbackTlsServer::~LoopbackTlsServer() {
  stopping_ = true;
  thread_.join();
  close(listener_);
  SSL_CTX_free(ctx_);
}

std::vector<std::string> LoopbackTlsServer::negotiated_groups() const {
  std::lock_guard lock(mutex_);
  return groups_;
}

void LoopbackTlsServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 20) <= 0) continue;
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    timeval limit{5, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, connection);
    if (SSL_accept(ssl) == 1) {
      {
        std::lock_guard lock(mutex_);
        groups_.push_back(negotiated_group_name(ssl));
      }
      // One request: read until the blank line that ends its head.
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        int got = SSL_read(ssl, buffer, sizeof(buffer));
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      static constexpr char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      SSL_write(ssl, kAnswer, sizeof(kAnswer) - 1);
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    close(connection);
  }
}

}  // namespace vorin::test
