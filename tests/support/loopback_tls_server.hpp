#pragma once
// A TLS server on 127.0.0.1 for tests of HTTPS clients: a throwaway certificate authority
// (written as a PEM file for the client to trust) and a server certificate for 127.0.0.1 and
// "localhost", both P-256. The server answers each connection's first request with
// "200 OK" and a two-byte body, and records which key exchange group each handshake took.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

#include "support/temp_dir.hpp"
#include "support/throwaway_certificates.hpp"

namespace vorin::test {

struct LoopbackTlsServerOptions {
  // The TLS library's group list; empty: its defaults.
  std::string groups;
  // TLS1_2_VERSION for a server that speaks TLS 1.2 only.
  int max_version = TLS1_3_VERSION;
};

class LoopbackTlsServer {
 public:
  explicit LoopbackTlsServer(LoopbackTlsServerOptions options = {});
  ~LoopbackTlsServer();
  LoopbackTlsServer(const LoopbackTlsServer&) = delete;
  LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

  int port() const { return port_; }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  const std::filesystem::path& ca_file() const { return ca_file_; }

  // The group of each finished handshake, by the TLS library's short name ("X25519",
  // "X25519MLKEM768", ...), in order.
  std::vector<std::string> negotiated_groups() const;

 private:
  void serve();

  TempDir dir_;
  std::filesystem::path ca_file_;
  SSL_CTX* ctx_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> groups_;
  std::thread thread_;
};

// The group the TLS library negotiated on `ssl`, by its short name.
std::string negotiated_group_name(SSL* ssl);

}  // namespace vorin::test
