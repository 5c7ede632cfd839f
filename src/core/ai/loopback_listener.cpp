/*
 * Opens the TCP sockets that wait on the loopback addresses and reports the port they share. IPv4
 * comes first because its port is chosen by the system and the IPv6 socket must copy it.
 */
#include "core/ai/loopback_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace vorin {
namespace {

constexpr int backlog = 16;

AppError listener_error(const char* step) { return app_error_io_errno(std::string("loopback listener: ") + step, errno); }

}  // namespace

Result<LoopbackListener> bind_loopback_listener(bool with_ipv6) {
  LoopbackListener listener;
  listener.ipv4 = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (listener.ipv4.get() < 0) return listener_error("socket");
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  v4.sin_port = 0;
  if (::bind(listener.ipv4.get(), reinterpret_cast<const sockaddr*>(&v4), sizeof v4) != 0) return listener_error("bind");
  if (::listen(listener.ipv4.get(), backlog) != 0) return listener_error("listen");
  socklen_t length = sizeof v4;
  // Port 0 asked for any free port, so the real number has to be read back from the bound socket.
  if (::getsockname(listener.ipv4.get(), reinterpret_cast<sockaddr*>(&v4), &length) != 0) {
    return listener_error("port");
  }
  listener.port = ntohs(v4.sin_port);
  if (!with_ipv6) return listener;

  UniqueFd v6_socket(::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  // From here on a failure returns the IPv4 listener as it is, and the local descriptor closes
  // itself.
  if (v6_socket.get() < 0) return listener;
  const int only_v6 = 1;
  ::setsockopt(v6_socket.get(), IPPROTO_IPV6, IPV6_V6ONLY, &only_v6, sizeof only_v6);
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_addr = in6addr_loopback;
  v6.sin6_port = htons(listener.port);
  if (::bind(v6_socket.get(), reinterpret_cast<const sockaddr*>(&v6), sizeof v6) != 0) return listener;
  if (::listen(v6_socket.get(), backlog) != 0) return listener;
  // Handed over only after listen succeeded, so an open ipv6 member is one that is listening.
  listener.ipv6 = std::move(v6_socket);
  return listener;
}

}  // namespace vorin
