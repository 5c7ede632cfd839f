#pragma once
// The listener a browser sign-in redirects to: 127.0.0.1 at a port the system
// picks and, when asked, ::1 at the same port. Both sockets are non-blocking
// and closed with the listener.

#include <cstdint>

#include "base/result.hpp"
#include "core/files/posix_file.hpp"

namespace vorin {

struct LoopbackListener {
  UniqueFd ipv4;
  UniqueFd ipv6;  // not open when ::1 could not be bound at that port
  std::uint16_t port = 0;
};

// A failure of the IPv4 socket is returned; one of the IPv6 socket only
// leaves it out.
Result<LoopbackListener> bind_loopback_listener(bool with_ipv6);

}  // namespace vorin
