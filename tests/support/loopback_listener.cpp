/*
 * Runs a small TCP server for tests: one thread accepts connections and gives each to the handler
 * on a thread of its own. Connection threads are kept until the destructor joins them, so a
 * handler that waits for long has to watch stopping() or it holds up the destructor.
 */
#include "support/loopback_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace vorin::test {

// Loops because send may take only part of the bytes.
bool send_all_bytes(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

LoopbackListener::LoopbackListener(const std::string& address, Handler handler) : handler_(std::move(handler)) {
  socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) throw std::runtime_error("socket");
  const int one = 1;
  ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = 0;
  // Port 0 lets the system choose, so getsockname has to read the real port back after bind.
  if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) throw std::runtime_error("address");
  if (::bind(socket_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) throw std::runtime_error("bind");
  if (::listen(socket_, 16) != 0) throw std::runtime_error("listen");
  socklen_t length = sizeof where;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&where), &length);
  port_ = ntohs(where.sin_port);
  // Started last, since the loop needs the listening socket.
  acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackListener::~LoopbackListener() {
  stopping_ = true;
  // Once the acceptor has ended no connection can be added, so the list swapped out below is
  // complete.
  acceptor_.join();
  ::close(socket_);
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  for (std::thread& connection : connections) connection.join();
}

void LoopbackListener::accept_loop() {
  while (!stopping_) {
    pollfd waiting{socket_, POLLIN, 0};
    // Waiting at most 20 ms at a time lets the loop notice stopping_ without a connection coming
    // in.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, connection] {
      // The socket is closed here after the handler returns, so the handler must not close it
      // itself.
      handler_(connection);
      ::close(connection);
    });
  }
}

}  // namespace vorin::test
