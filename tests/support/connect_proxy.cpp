/*
 * Accepts a client's CONNECT request, notes the target it names and then relays bytes between that
 * client and one fixed loopback port. Each loop polls for 20 milliseconds at a time, so a tunnel
 * notices soon when the listener is stopping. The list of targets is shared between tunnels and
 * the test, and a mutex guards it.
 */
#include "support/connect_proxy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>


namespace vorin::test {
namespace {

int connect_loopback(std::uint16_t port) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    ::close(socket);
    return -1;
  }
  return socket;
}

}  // namespace

ConnectProxy::ConnectProxy(std::uint16_t tunnel_port)
    : tunnel_port_(tunnel_port), listener_("127.0.0.1", [this](int client) { tunnel(client); }) {}

ConnectProxy::~ConnectProxy() = default;

std::vector<std::string> ConnectProxy::targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

void ConnectProxy::tunnel(int client) {
  std::string head;
  char buffer[16384];
  while (head.find("\r\n\r\n") == std::string::npos) {
    pollfd waiting{client, POLLIN, 0};
    if (listener_.stopping()) return;
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  if (!head.starts_with("CONNECT ")) return;
  // The target starts after the 8 characters of "CONNECT ", so "CONNECT a.test:443 HTTP/1.1"
  // records "a.test:443".
  const std::size_t end = head.find(' ', 8);
  {
    // Recording comes before connecting, so a target is listed even when the tunnel port refuses.
    std::lock_guard lock(mutex_);
    targets_.push_back(head.substr(8, end - 8));
  }
  const int server = connect_loopback(tunnel_port_);
  if (server < 0) return;
  if (send_all_bytes(client, "HTTP/1.1 200 Connection established\r\nX-Proxy: tunnel\r\n\r\n")) {
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    bool open = true;
    while (open && !listener_.stopping()) {
      if (::poll(ends, 2, 20) <= 0) continue;
      for (int i = 0; i < 2 && open; ++i) {
        if ((ends[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        const ssize_t got = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
        // With two ends, 1 - i is the opposite one. A close or an error on either side ends the
        // whole tunnel.
        open = got > 0 && send_all_bytes(ends[1 - i].fd, std::string_view(buffer, static_cast<std::size_t>(got)));
      }
    }
  }
  ::close(server);
}

}  // namespace vorin::test
