/*
 * Runs an HTTPS server on a thread of its own from construction to destruction, taking connections
 * one after another. The constructor builds the TLS context and opens the listener before it
 * starts serve(), so a client may connect as soon as the object exists. The serving thread and the
 * test share the stop flag, which is atomic, and the list of groups, which mutex_ guards.
 */
#include "support/loopback_tls_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/tls/tls_provider.hpp"


namespace vorin::test {

std::string negotiated_group_name(SSL* ssl) {
  int nid = SSL_get_negotiated_group(ssl);
  const char* name = SSL_group_to_name(ssl, nid);
  return name != nullptr ? name : "nid " + std::to_string(nid);
}

LoopbackTlsServer::LoopbackTlsServer(LoopbackTlsServerOptions options) {
  // The server may be asked for the hybrid group: the TLS library knows it only once our
  // provider is loaded, before the context is made.
  ensure_tls_provider();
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
  // The address's port is left at zero, so the kernel picks a free one and getsockname has to read
  // it back for port_.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener_, 16) != 0)
    throw std::runtime_error("listener");
  socklen_t length = sizeof(address);
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LoopbackTlsServer::~LoopbackTlsServer() {
  stopping_ = true;
  // The thread must have ended before the socket and the context it uses are released.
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
    // The 20 ms wait bounds how long an idle loop takes to notice stopping_.
    if (poll(&waiting, 1, 20) <= 0) continue;
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    timeval limit{5, 0};
    // A silent client makes a read fail after five seconds, so it can't hold up the destructor's
    // join for good.
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, connection);
    if (SSL_accept(ssl) == 1) {
      {
        std::lock_guard lock(mutex_);
        // Recorded before the answer goes out, so a client that has its response finds its group
        // in the list.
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
